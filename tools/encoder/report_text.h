#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pakpost::encoder {

// What error reports and correction files share: plain text lines with a check line over a
// stretch of them, sent by mail like the parts.

// The lines of a text, whatever their ends (LF, CR or CR LF).
std::vector<std::string_view> textLines(std::string_view text);

// The check over lines, each one's bytes followed by one LF whatever its real end.
std::uint16_t linesCrc(const std::vector<std::string_view>& lines);

// A number in capital hexadecimal, at least digits long.
std::string hexText(std::uint64_t value, int digits);

// The value of a hexadecimal digit, either case; 16 for any other character.
unsigned hexDigit(char c);

// A hexadecimal number of the given length at most, all of text; nothing otherwise.
std::optional<std::uint64_t> parseHex(std::string_view text, std::size_t maxDigits);

// The check line "CRC XXXX".
std::string crcLine(std::uint16_t crc);

// Whether a check line at the given place holds the check over lines first..last.
enum class CrcState { right, wrong, absent };
CrcState checkCrcLine(const std::vector<std::string_view>& lines, std::size_t first,
                      std::size_t last);

// Letters as DOS knows them: only a to z and A to Z change.
std::string upperCase(std::string text);
std::string lowerCase(std::string text);

// The header name up to its '.', as error reports and corrections are named after it.
std::string headerStem(std::string_view headerName);

} // namespace pakpost::encoder
