#pragma once

#include <array>
#include <cstdint>

namespace pakpost::encoder {

// Digits of the line coding run from 0 to 215; each stands for one 8-bit character. The table
// skips '*' (0x2A), DEL, 0x91, 0x93 and everything above 0xFC, so a part never holds a byte a
// mailbox might treat as a control or marker character.
inline constexpr unsigned kCodeBase = 216;

constexpr std::array<char, kCodeBase> make_code_table() {
    std::array<char, kCodeBase> table{};
    unsigned next = 0;
    auto add_range = [&](unsigned first, unsigned last) {
        for (unsigned c = first; c <= last; ++c)
            table[next++] = static_cast<char>(c);
    };
    add_range(0x21, 0x29);
    add_range(0x2B, 0x7E);
    add_range(0x80, 0x90);
    add_range(0x92, 0x92);
    add_range(0x94, 0xFC);
    return table;
}

inline constexpr std::array<char, kCodeBase> kCodeTable = make_code_table();

constexpr char code_char(unsigned digit) {
    return kCodeTable[digit];
}

} // namespace pakpost::encoder
