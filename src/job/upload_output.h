// The upload file as it is written: where it goes, creating or continuing it, and
// writes that are checked, so that a full disk stops the run before a part is lost.
#pragma once

#include <string>
#include <string_view>

#include "platform/dosfs/text_file.h"

// An output name with a separator is the path itself (a relative one is taken in the work
// directory, current while the file is written); a plain name goes into the start
// directory, joined with one separator also when that is a root ("C:\").
std::string uploadFilePath(std::string_view startDirectory, std::string_view outputFile);

// Continues an existing upload file ("■ Adding to : ") or creates it ("■ Creating : ").
void openUploadFile(platform::TextFile& upload, std::string_view path);
// One line and CR LF.
void writeUploadLine(platform::TextFile& upload, std::string_view line);
// Writes out everything buffered; a write cut short is run-time error 101.
void secureUploadFile(platform::TextFile& upload);
void closeUploadFile(platform::TextFile& upload);
