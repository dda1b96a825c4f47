/*
 * Splits text into lines, makes and verifies the check line over a range of them, and converts
 * hexadecimal numbers and letter case. The lines are views into the caller's text, which must
 * outlive them. Splitting drops the real line ends and linesCrc counts one LF for each line, so
 * the check still holds after mail has changed the line ends.
 */
#include "report_text.h"

#include <cstdio>

#include "crc.h"

namespace pakpost::encoder {

std::vector<std::string_view> textLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // A line end at the very end adds no empty line, but blank lines inside are kept: "A", CR LF,
    // CR LF, "B" gives "A", "" and "B".
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::uint16_t linesCrc(const std::vector<std::string_view>& lines) {
    std::uint16_t crc = 0;
    for (std::string_view line : lines) {
        for (char c : line)
            crc = crcStep(crc, static_cast<unsigned char>(c));
        crc = crcStep(crc, '\n');
    }
    return crc;
}

std::string hexText(std::uint64_t value, int digits) {
    // Room for the 16 digits of a 64-bit value. Shorter values are filled with zeros, so 0x2F at 4
    // digits gives "002F".
    char text[24];
    std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

unsigned hexDigit(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    return 16;
}

std::optional<std::uint64_t> parseHex(std::string_view text, std::size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        const unsigned digit = hexDigit(c);
        if (digit >= 16) return std::nullopt;
        // "1F" goes from 1 to 16 + 15 = 31. Up to 16 digits fit, so a larger maxDigits would let
        // the first ones be lost.
        value = value << 4 | digit;
    }
    return value;
}

std::string crcLine(std::uint16_t crc) { return "CRC " + hexText(crc, 4); }

CrcState checkCrcLine(const std::vector<std::string_view>& lines, std::size_t first,
                      std::size_t last) {
    // The check line must follow line last directly. The range is copied below, so first may be at
    // most last + 1.
    if (last + 1 >= lines.size() || lines[last + 1].substr(0, 4) != "CRC ") return CrcState::absent;
    const std::vector<std::string_view> covered(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                                lines.begin() + static_cast<std::ptrdiff_t>(last) +
                                                    1);
    const auto written = parseHex(lines[last + 1].substr(4), 4);
    // A line that starts with "CRC " but has no readable number is wrong, not absent. Values are
    // compared, not text, so "CRC 2f" matches 0x002F.
    return written && *written == linesCrc(covered) ? CrcState::right : CrcState::wrong;
}

std::string upperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string headerStem(std::string_view headerName) {
    // The first '.' counts, so "A.B.C" gives "A". Without one find returns npos and the whole name
    // is kept.
    return std::string(headerName.substr(0, headerName.find('.')));
}

} // namespace pakpost::encoder
