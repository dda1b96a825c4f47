/*
 * Draws a progress row at a remembered screen position. For each part, showMerging comes first,
 * because it clears the row and restarts the spinner; openSpinner then draws the brackets that
 * turnSpinner fills.
 */
#include "job/merge_row.h"

#include <string>

#include "platform/terminal/console.h"
#include "platform/terminal/video.h"

namespace {

// Each picture stands twice, so it changes on every second step.
constexpr char spinner[] = {'\xB3', '\xB3', '\\', '\\', '\xC4', '\xC4', '/', '/'};
constexpr int spinnerSteps = int(sizeof spinner);
constexpr int spinnerColumn = 31;

} // namespace

MergeRow rememberMergeRow() {
    MergeRow mergeRow;
    mergeRow.column = platform::whereX();
    mergeRow.row = platform::whereY();
    return mergeRow;
}

void showMerging(MergeRow& mergeRow, std::string_view partFileName) {
    platform::gotoXY(mergeRow.column, mergeRow.row);
    platform::delLine();
    platform::write("\xFE Merging : " + std::string(partFileName));
    mergeRow.spinnerStep = 0;
}

void openSpinner(const MergeRow& mergeRow) {
    platform::gotoXY(spinnerColumn - 1, mergeRow.row);
    platform::write("[ ]");
}

void turnSpinner(MergeRow& mergeRow, int turns) {
    if (turns <= 0) return;
    // Only the last picture is drawn: from step 6, 5 turns show index (6 + 5 - 1) % 8 = 2, and the
    // next step is 3.
    int shown = (mergeRow.spinnerStep + turns - 1) % spinnerSteps;
    platform::gotoXY(spinnerColumn, mergeRow.row);
    platform::write(std::string_view(&spinner[shown], 1));
    mergeRow.spinnerStep = (shown + 1) % spinnerSteps;
    platform::refreshScreenSometimes();
}

void closeMergeRow(const MergeRow& mergeRow) {
    platform::gotoXY(mergeRow.column, mergeRow.row);
    platform::delLine();
    platform::writeLine();
}
