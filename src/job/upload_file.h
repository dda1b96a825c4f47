// Turning the encoder's part files into the upload file of BBS messages.
#pragma once

#include <string_view>

// Returns only when the upload file is complete and closed and the part files are deleted;
// the start directory is current again.
void assembleUploadFile();

// The message of the one part FILE.7PL.
void assembleSinglePart(std::string_view baseName);
// The messages of the parts FILE.P01 up to the part count, in order. A count of 0 still
// creates or continues the upload file, with nothing added.
void assembleParts(std::string_view baseName, int partCount);
