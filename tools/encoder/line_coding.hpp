#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace pakpost::encoder {

inline constexpr std::size_t kLineBytes = 62;  // input bytes carried by one code line
inline constexpr std::size_t kLineLength = 69; // characters of every line, LF not counted
inline constexpr std::size_t kHeaderTextLength = 62;

using LineBuffer = std::span<char, kLineLength>;

// Writes the code line for 62 input bytes; line_number is its place within the part, from 0.
void encode_code_line(std::span<const std::uint8_t, kLineBytes> bytes, unsigned line_number,
                      LineBuffer out);

// Writes a start, name or stop line: the 62 characters of text, the marker 0xB0 0xB1 0xB2 and
// marker_end, then its check characters.
void encode_header_line(std::string_view text, char marker_end, LineBuffer out);

// Fills characters 67 and 68 from the first 67, so a decoder can tell a damaged line from a
// whole one whatever kind of line it is.
void seal_line(LineBuffer line);

} // namespace pakpost::encoder
