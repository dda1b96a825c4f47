#include "line_coding.hpp"

#include "code_table.hpp"
#include "crc.hpp"

#include <algorithm>

namespace pakpost::encoder {
namespace {

constexpr std::size_t kGroupBytes = 31; // 248 bits: eight 31-bit values
constexpr unsigned kValueBits = 31;
constexpr std::uint64_t kValueMask = (std::uint64_t{1} << kValueBits) - 1;

// Four digits, least significant first; 216^4 exceeds 2^31, so every value fits.
char *put_value(std::uint32_t value, char *out) {
    for (int digit = 0; digit < 4; ++digit) {
        *out++ = code_char(value % kCodeBase);
        value /= kCodeBase;
    }
    return out;
}

// Reads the group as one big-endian number and emits its 31-bit slices, highest first.
char *put_group(const std::uint8_t *group, char *out) {
    std::uint64_t bits = 0;
    unsigned held = 0;
    const std::uint8_t *next = group;
    for (int slice = 0; slice < 8; ++slice) {
        while (held < kValueBits) {
            bits = (bits << 8) | *next++;
            held += 8;
        }
        held -= kValueBits;
        out = put_value(static_cast<std::uint32_t>((bits >> held) & kValueMask), out);
    }
    return out;
}

} // namespace

void encode_code_line(std::span<const std::uint8_t, kLineBytes> bytes, unsigned line_number,
                      LineBuffer out) {
    char *cursor = put_group(bytes.data(), out.data());
    cursor = put_group(bytes.data() + kGroupBytes, cursor);

    const std::uint16_t crc = crc_forward(std::string_view(out.data(), 64));
    // The line number rides along in the check so lines cannot be swapped unnoticed.
    std::uint32_t check = ((line_number & 0x1FFu) << 14) | (crc & 0x3FFFu);
    for (int digit = 0; digit < 3; ++digit) {
        *cursor++ = code_char(check % kCodeBase);
        check /= kCodeBase;
    }
    seal_line(out);
}

void encode_header_line(std::string_view text, char marker_end, LineBuffer out) {
    std::fill(out.begin(), out.begin() + kHeaderTextLength, ' ');
    std::copy_n(text.begin(), std::min(text.size(), kHeaderTextLength), out.begin());
    out[62] = static_cast<char>(0xB0);
    out[63] = static_cast<char>(0xB1);
    out[64] = static_cast<char>(0xB2);
    out[65] = marker_end;
    out[66] = code_char(crc_forward(std::string_view(out.data(), 66)) % kCodeBase);
    seal_line(out);
}

void seal_line(LineBuffer line) {
    const unsigned check = crc_backward(std::string_view(line.data(), 67)) & 0x7FFFu;
    line[67] = code_char(check % kCodeBase);
    line[68] = code_char(check / kCodeBase);
}

} // namespace pakpost::encoder
