#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pakpost::encoder {

// The 16-bit checksum register every check character of a part is made from.
constexpr std::array<std::uint16_t, 256> makeCrcTable() {
    // Column values for bit 7 down to bit 0 of the table index.
    constexpr std::uint16_t columns[8] = {0x9188, 0x48C4, 0x2462, 0x1231,
                                          0x8108, 0x4084, 0x2042, 0x1021};
    std::array<std::uint16_t, 256> table{};
    for (unsigned n = 0; n < 256; ++n) {
        std::uint16_t value = 0;
        for (unsigned bit = 0; bit < 8; ++bit)
            if (n & (0x80u >> bit)) value ^= columns[bit];
        table[n] = value;
    }
    return table;
}

inline constexpr std::array<std::uint16_t, 256> crcTable = makeCrcTable();

constexpr std::uint16_t crcStep(std::uint16_t crc, unsigned char byte) {
    return static_cast<std::uint16_t>(crcTable[crc >> 8] ^ (((crc & 0xFFu) << 8) | byte));
}

// Steps the register from 0 through the text, first character first.
std::uint16_t crcForward(std::string_view text);

// Steps the register from 0 through the text, last character first.
std::uint16_t crcBackward(std::string_view text);

} // namespace pakpost::encoder
