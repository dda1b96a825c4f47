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

// The step is linear: a run over a text is the run over its first piece carried on with zero
// bytes, XOR the run over the rest started at 0. A jump table carries a register over n zero
// bytes at once, so pieces of a line can be run side by side and joined.
struct CrcJump {
    std::array<std::uint16_t, 256> high; // by the register's high byte
    std::array<std::uint16_t, 256> low;  // by its low byte
};

constexpr std::uint16_t crcOverZeros(std::uint16_t crc, unsigned count) {
    for (unsigned i = 0; i < count; ++i)
        crc = crcStep(crc, 0);
    return crc;
}

constexpr CrcJump makeCrcJump(unsigned count) {
    CrcJump jump{};
    for (unsigned n = 0; n < 256; ++n) {
        jump.high[n] = crcOverZeros(static_cast<std::uint16_t>(n << 8), count);
        jump.low[n] = crcOverZeros(static_cast<std::uint16_t>(n), count);
    }
    return jump;
}

constexpr std::uint16_t crcJump(const CrcJump& jump, std::uint16_t crc) {
    return static_cast<std::uint16_t>(jump.high[crc >> 8] ^ jump.low[crc & 0xFFu]);
}

inline constexpr CrcJump crcJump32 = makeCrcJump(32);
inline constexpr CrcJump crcJump64 = makeCrcJump(64);

// Steps the register from 0 through the text, first character first.
std::uint16_t crcForward(std::string_view text);

// Steps the register from 0 through the text, last character first.
std::uint16_t crcBackward(std::string_view text);

} // namespace pakpost::encoder
