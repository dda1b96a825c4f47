/*
 * Lookup tables and small searches that turn parts of a terminal's key sequence into PC scan
 * codes. A final letter, a number or a Linux console function letter is first resolved to a PcKey,
 * in the numbered case with modifiers already implied by the number; scanCodeOf then picks the
 * code for key and modifiers. Alt with a typing key skips PcKey and goes straight from character
 * to scan code in altScanOf. The tables are constant, so no call depends on an earlier one.
 */
#include "platform/terminal/internal/key_sequences.h"

#include <cstring>

#include "platform/ascii.h"

namespace platform {
namespace {

// A row's position in scans is its key, so inserting or moving a row shifts the codes of the keys
// after it.
struct ModifiedScan {
    std::uint8_t plain, shift, ctrl, alt;
};

// Indexed by PcKey. Shift with a cursor key gives the plain code, as the BIOS did.
constexpr ModifiedScan scans[] = {
    {0, 0, 0, 0},
    {72, 72, 141, 152},   // up
    {80, 80, 145, 160},   // down
    {77, 77, 116, 157},   // right
    {75, 75, 115, 155},   // left
    {71, 71, 119, 151},   // home
    {79, 79, 117, 159},   // end
    {73, 73, 132, 153},   // page up
    {81, 81, 118, 161},   // page down
    {82, 82, 146, 162},   // insert
    {83, 83, 147, 163},   // delete
    {59, 84, 94, 104},    // F1
    {60, 85, 95, 105},
    {61, 86, 96, 106},
    {62, 87, 97, 107},
    {63, 88, 98, 108},
    {64, 89, 99, 109},
    {65, 90, 100, 110},
    {66, 91, 101, 111},
    {67, 92, 102, 112},
    {68, 93, 103, 113},   // F10
    {133, 135, 137, 139}, // F11
    {134, 136, 138, 140}, // F12
};

struct FinalKey {
    char final;
    PcKey key;
};
constexpr FinalKey finals[] = {
    {'A', PcKey::up}, {'B', PcKey::down}, {'C', PcKey::right}, {'D', PcKey::left},
    {'H', PcKey::home}, {'F', PcKey::end}, {'P', PcKey::f1}, {'Q', PcKey::f2},
    {'R', PcKey::f3}, {'S', PcKey::f4},
};

// Several numbers may name one key, as 1 and 7 both give home, but a number may stand here once:
// the search stops at its first match.
struct NumberEntry {
    int number;
    PcKey key;
    int modifiers;
};
// xterm, rxvt, tmux and the Linux console; 25 to 34 are the Linux console's Shift-F3..F10.
constexpr NumberEntry numbers[] = {
    {1, PcKey::home, 0},   {2, PcKey::insert, 0}, {3, PcKey::del, 0},     {4, PcKey::end, 0},
    {5, PcKey::pageUp, 0}, {6, PcKey::pageDown, 0}, {7, PcKey::home, 0},  {8, PcKey::end, 0},
    {11, PcKey::f1, 0},    {12, PcKey::f2, 0},    {13, PcKey::f3, 0},     {14, PcKey::f4, 0},
    {15, PcKey::f5, 0},    {17, PcKey::f6, 0},    {18, PcKey::f7, 0},     {19, PcKey::f8, 0},
    {20, PcKey::f9, 0},    {21, PcKey::f10, 0},   {23, PcKey::f11, 0},    {24, PcKey::f12, 0},
    {25, PcKey::f3, modShift}, {26, PcKey::f4, modShift}, {28, PcKey::f5, modShift},
    {29, PcKey::f6, modShift}, {31, PcKey::f7, modShift}, {32, PcKey::f8, modShift},
    {33, PcKey::f9, modShift}, {34, PcKey::f10, modShift},
};

// Keys side by side on the keyboard have consecutive scan codes, so a row needs only its first.
struct AltRow {
    const char* keys;
    std::uint8_t firstScan;
};
constexpr AltRow altRows[] = {
    {"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}, {"1234567890", 120},
};
struct AltKey {
    char key;
    std::uint8_t scan;
};
constexpr AltKey altKeys[] = {
    {'-', 130}, {'=', 131}, {'[', 26}, {']', 27}, {';', 39}, {'\'', 40}, {'`', 41},
    {'\\', 43}, {',', 51},  {'.', 52}, {'/', 53}, {'\r', 28}, {'\x7f', 14}, {'\b', 14},
    {'\t', 165},
};

} // namespace

// One modifier wins when several are held: Alt, then Ctrl, then Shift. Ctrl+Shift+F1 so gives 94,
// the Ctrl code.
std::uint8_t scanCodeOf(PcKey key, int modifiers) {
    const ModifiedScan& s = scans[int(key)];
    if (modifiers & modAlt) return s.alt;
    if (modifiers & modCtrl) return s.ctrl;
    if (modifiers & modShift) return s.shift;
    return s.plain;
}

PcKey keyOfFinal(char final) {
    for (const FinalKey& f : finals)
        if (f.final == final) return f.key;
    return PcKey::none;
}

NumberedKey keyOfNumber(int n) {
    for (const NumberEntry& e : numbers)
        if (e.number == n) return {e.key, e.modifiers};
    return {PcKey::none, 0};
}

// Counts on from f1, so f1 to f5 must stay consecutive in PcKey: 'C' is f1 + 2, which is F3.
PcKey keyOfLinuxFunction(char c) {
    if (c < 'A' || c > 'E') return PcKey::none;
    return PcKey(int(PcKey::f1) + (c - 'A'));
}

std::uint8_t altScanOf(char c) {
    char lower = asciiLower(c);
    for (const AltRow& row : altRows) {
        // strchr also finds the terminating zero, so a zero character would match the end of the
        // first row and give 16 + 10 = 26, the code of '['. For 'e', at index 2, the result is 16
        // + 2 = 18.
        const char* at = lower ? std::strchr(row.keys, lower) : nullptr;
        if (at) return std::uint8_t(row.firstScan + (at - row.keys));
    }
    for (const AltKey& k : altKeys)
        if (k.key == c) return k.scan;
    return 0;
}

} // namespace platform
