#include "line_coding.h"

#include <algorithm>

#include "code_table.h"
#include "crc.h"

namespace pakpost::encoder {
namespace {

constexpr std::size_t groupBytes = 31; // 248 bits: eight 31-bit values
constexpr unsigned valueBits = 31;
constexpr std::uint64_t valueMask = (std::uint64_t{1} << valueBits) - 1;

// Four digits, least significant first; 216^4 exceeds 2^31, so every value fits.
char* putValue(std::uint32_t value, char* out) {
    for (int digit = 0; digit < 4; ++digit) {
        *out++ = codeChar(value % codeBase);
        value /= codeBase;
    }
    return out;
}

// Reads the group as one big-endian number and emits its 31-bit slices, highest first.
char* putGroup(const std::uint8_t* group, char* out) {
    std::uint64_t bits = 0;
    unsigned held = 0;
    const std::uint8_t* next = group;
    for (int slice = 0; slice < 8; ++slice) {
        while (held < valueBits) {
            bits = (bits << 8) | *next++;
            held += 8;
        }
        held -= valueBits;
        out = putValue(static_cast<std::uint32_t>((bits >> held) & valueMask), out);
    }
    return out;
}

} // namespace

void encodeCodeLine(std::span<const std::uint8_t, lineBytes> bytes, unsigned lineNumber,
                    LineBuffer out) {
    char* cursor = putGroup(bytes.data(), out.data());
    cursor = putGroup(bytes.data() + groupBytes, cursor);

    const std::uint16_t crc = crcForward(std::string_view(out.data(), 64));
    // The line number rides along in the check so lines cannot be swapped unnoticed.
    std::uint32_t check = ((lineNumber & 0x1FFu) << 14) | (crc & 0x3FFFu);
    for (int digit = 0; digit < 3; ++digit) {
        *cursor++ = codeChar(check % codeBase);
        check /= codeBase;
    }
    sealLine(out);
}

void encodeHeaderLine(std::string_view text, char markerEnd, LineBuffer out) {
    std::fill(out.begin(), out.begin() + headerTextLength, ' ');
    std::copy_n(text.begin(), std::min(text.size(), headerTextLength), out.begin());
    out[62] = static_cast<char>(0xB0);
    out[63] = static_cast<char>(0xB1);
    out[64] = static_cast<char>(0xB2);
    out[65] = markerEnd;
    out[66] = codeChar(crcForward(std::string_view(out.data(), 66)) % codeBase);
    sealLine(out);
}

void sealLine(LineBuffer line) {
    const unsigned check = crcBackward(std::string_view(line.data(), 67)) & 0x7FFFu;
    line[67] = codeChar(check % codeBase);
    line[68] = codeChar(check / codeBase);
}

} // namespace pakpost::encoder
