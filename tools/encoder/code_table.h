#pragma once

#include <array>
#include <cstdint>

namespace pakpost::encoder {

// Digits of the line coding run from 0 to 215; each stands for one 8-bit character. The table
// skips '*' (0x2A), DEL, 0x91, 0x93 and everything above 0xFC, so a part never holds a byte a
// mailbox might treat as a control or marker character.
inline constexpr unsigned codeBase = 216;

constexpr std::array<char, codeBase> makeCodeTable() {
    std::array<char, codeBase> table{};
    unsigned next = 0;
    auto addRange = [&](unsigned first, unsigned last) {
        for (unsigned c = first; c <= last; ++c)
            table[next++] = static_cast<char>(c);
    };
    addRange(0x21, 0x29);
    addRange(0x2B, 0x7E);
    addRange(0x80, 0x90);
    addRange(0x92, 0x92);
    addRange(0x94, 0xFC);
    return table;
}

inline constexpr std::array<char, codeBase> codeTable = makeCodeTable();

constexpr char codeChar(unsigned digit) { return codeTable[digit]; }

} // namespace pakpost::encoder
