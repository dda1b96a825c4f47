#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "line_coding.h"

namespace pakpost::encoder {

using Line = std::array<char, lineLength>;

// The digit a character stands for, or noDigit for a byte outside the code table.
inline constexpr unsigned noDigit = 0xFFFF;
unsigned digitOf(char c);

// A code line's number within its part when its line check is right (bytes 0 to 66 read);
// nothing when the line is too short, holds a byte outside the table there, or fails.
std::optional<unsigned> codeLineNumber(std::string_view line);

// Whether character 66 of a start, name or stop line matches the check over the 66 before it.
bool headerCheckRight(std::string_view line);

// The two kinds of line a repair knows: a code line and a start or stop line.
enum class LineKind { code, header };

// One changed, missing or extra character, told by the line's length (69, 68, 70 bytes before
// its end): the first candidate whose checks all hold. Nothing for other lengths or no fit.
std::optional<Line> repairLine(std::string_view line, LineKind kind);

} // namespace pakpost::encoder
