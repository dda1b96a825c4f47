// Copying a part file into the upload file and removing it afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "job/merge_row.h"
#include "platform/text_file.h"

void openPartFile(platform::TextFile& part, std::string_view partFileName);
// A part line that went into the upload file with a blank before it.
struct BlankedLine {
    int partNumber = 0;
    int lineNumber = 0; // in the part file, from 1
    std::string text;   // as the part file has it
};

struct PartLinesCopied {
    int partNumber = 1; // the part being copied
    std::vector<BlankedLine> blanked;
};

// Every line of the part file, up to 255 characters each, with CR LF whatever line ends
// the part file has; a line the BBS would end or cancel the message at gets a blank in
// front (noted in `copied`). With a merging row, its spinner turns once for each line.
// The part file is looked over first, by its name, so the common part goes a buffer at a time.
void copyPartLines(platform::TextFile& part, std::string_view partFileName,
                   platform::TextFile& upload, MergeRow* mergeRow, PartLinesCopied& copied);
// One warning report line for each blanked line.
void reportBlankedLines(const PartLinesCopied& copied);
void closePartFile(platform::TextFile& part);
// Deletes the part file when a search finds it; gives 0 then, or the search's DOS error.
std::uint16_t deletePartFile(std::string_view partFileName);
