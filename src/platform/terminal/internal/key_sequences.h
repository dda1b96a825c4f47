// The tables behind the key decoder: which PC key a terminal's sequence names, and the
// BIOS scan codes of the PC keys, plain and with Shift, Ctrl or Alt.
#pragma once

#include <cstdint>

namespace platform {

enum class PcKey : std::uint8_t {
    none, up, down, right, left, home, end, pageUp, pageDown, insert, del,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
};

// Modifier bits as xterm numbers them (its parameter minus 1).
constexpr int modShift = 1, modAlt = 2, modCtrl = 4;

std::uint8_t scanCodeOf(PcKey key, int modifiers);

// The key of a final letter after ESC [ or ESC O (A..D arrows, H/F Home/End, P..S F1..F4).
PcKey keyOfFinal(char final);

// The key of ESC [ n ~, with the Shift that the Linux console puts into some numbers.
struct NumberedKey {
    PcKey key;
    int modifiers;
};
NumberedKey keyOfNumber(int n);

// The Linux console's ESC [ [ A..E: F1..F5.
PcKey keyOfLinuxFunction(char c);

// The scan code of Alt with a key, which terminals send as Esc and the key; 0 for none.
std::uint8_t altScanOf(char c);

} // namespace platform
