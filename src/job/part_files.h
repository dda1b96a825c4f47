// The names of the part files the encoder leaves behind.
#pragma once

#include <string>
#include <string_view>

// Written when the work directory cannot be entered, by the search and by the writing step.
inline constexpr std::string_view partsDirWarning =
    "Warning : can't find drive/dir, continue in default drive/dir !";

// The line that ends every part, and so every message of the upload file: the
// terminator the encoder is told to write.
inline constexpr std::string_view messageTerminator = "/EX";

// The stem of the part files: the name after the last separator of the source file, cut
// before its first ".", in capitals. C:\HAM.DIR\FILE.ZIP gives FILE.
std::string partBaseName(std::string_view sourceFile);

// FILE.7PL, the one part of a job that fits in one part.
std::string singlePartName(std::string_view baseName);
// FILE.P01 .. FILE.PFF, part `number` of a job of several parts.
std::string numberedPartName(std::string_view baseName, int number);

// The part number that a DOS name's extension holds: its 2nd and 3rd characters read as
// two hexadecimal digits (either case). 0 when the name does not count as a numbered
// part: an extension shorter than three characters, no hexadecimal digits, or part 00.
int partNumberOf(std::string_view dosName);
