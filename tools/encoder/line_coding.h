#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace pakpost::encoder {

inline constexpr std::size_t lineBytes = 62;  // input bytes carried by one code line
inline constexpr std::size_t lineLength = 69; // characters of every line, LF not counted
inline constexpr std::size_t headerTextLength = 62;

using LineBuffer = std::span<char, lineLength>;

// Writes the code line for 62 input bytes; lineNumber is its place within the part, from 0.
void encodeCodeLine(std::span<const std::uint8_t, lineBytes> bytes, unsigned lineNumber,
                    LineBuffer out);

// Writes a start, name or stop line: the 62 characters of text, the marker 0xB0 0xB1 0xB2 and
// markerEnd, then its check characters.
void encodeHeaderLine(std::string_view text, char markerEnd, LineBuffer out);

// The 62 bytes a code line carries, from its 64 code characters (each a digit of the table).
void decodeCodeLine(const char* code, std::span<std::uint8_t, lineBytes> bytes);

// Fills characters 67 and 68 from the first 67, so a decoder can tell a damaged line from a
// whole one whatever kind of line it is.
void sealLine(LineBuffer line);

} // namespace pakpost::encoder
