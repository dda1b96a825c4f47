// Copying a part file into the upload file and removing it afterwards.
#pragma once

#include <cstdint>
#include <string_view>

#include "job/merge_row.h"
#include "platform/dosfs/text_file.h"

void openPartFile(platform::TextFile& part, std::string_view partFileName);
// Every line of the part file, up to 255 characters each, with CR LF whatever line ends
// the part file has. With a merging row, its spinner turns once for each line, shown
// after each buffer of them.
void copyPartLines(platform::TextFile& part, platform::TextFile& upload, MergeRow* mergeRow);
void closePartFile(platform::TextFile& part);
// Deletes the part file when a search finds it; gives 0 then, or the search's DOS error.
std::uint16_t deletePartFile(std::string_view partFileName);
