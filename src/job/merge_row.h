// The merging row of a job of several parts: the part being merged and a spinner that
// turns with every copied line.
#pragma once

#include <string_view>

struct MergeRow {
    int column = 1;
    int row = 1;
    int spinnerStep = 0;
};

// The row at the cursor becomes the merging row.
MergeRow rememberMergeRow();
// Clears the row and writes "■ Merging : " and the part file name, without a line end.
void showMerging(MergeRow& mergeRow, std::string_view partFileName);
// "[ ]" at columns 30 to 32.
void openSpinner(const MergeRow& mergeRow);
// The spinner turned on by `turns` characters; the last of them shows at column 31.
void turnSpinner(MergeRow& mergeRow, int turns = 1);
// Clears the row and moves to the next line.
void closeMergeRow(const MergeRow& mergeRow);
