// Small text and file routines shared by the job and the dialogue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

bool fileExists(std::string_view name); // any entry a directory search finds
std::uint16_t lastSearchError();        // the DOS error code of fileExists's search
std::string twoDigits(std::uint16_t number);
std::string blanks(int count);
std::string trimLeadingBlanks(std::string_view text);
std::string hexByte(std::uint8_t number);
std::string environmentValue(std::string_view name);
std::int32_t wholeNumber(std::string_view text);
// The value of a hexadecimal digit in either case; -1 for any other character.
int hexDigitValue(char c);
// Blanks in front up to the width; a longer text is kept whole.
std::string rightAligned(std::string_view text, std::size_t width);
// directory + "\" + name; a directory that already ends in a separator (a root such as
// "C:\") gets no second one.
std::string joinPath(std::string_view directory, std::string_view name);
