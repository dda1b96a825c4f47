// Small text and file routines shared by the job and the dialogue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What a directory search for a name answered: the DOS error code of the search, 0 when
// it found an entry. True when found.
struct SearchAnswer {
    std::uint16_t error = 0;
    explicit operator bool() const { return error == 0; }
};
// Any entry a directory search finds; a search without a file handle to look with stops
// the run with "■ ERROR : too many open files, can't look for NAME".
SearchAnswer fileExists(std::string_view name);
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
