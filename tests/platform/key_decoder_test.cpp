// The key decoder on the byte sequences that xterm, the Linux console and tmux send.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"

using namespace platform;

namespace {

// What the BIOS buffer gets for the bytes, all of them arrived long ago.
std::vector<int> biosKeys(std::string bytes) {
    std::vector<int> keys;
    while (!bytes.empty()) {
        DecodedInput d = decodeInput(bytes, escapeWaitMs);
        if (d.length == 0) {
            keys.push_back(-1);   // a decoder that takes nothing would hang the keyboard
            break;
        }
        if (d.kind == InputKind::character) keys.push_back(d.code);
        if (d.kind == InputKind::extended) keys.insert(keys.end(), {0, d.code});
        if (d.kind == InputKind::mouse) keys.push_back(-2);
        bytes.erase(0, d.length);
    }
    return keys;
}

std::string printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c == 0x1b) out += "ESC";
        else if (c < 32 || c >= 127) out += "\\x" + std::to_string(c);
        else out += char(c);
    }
    return out;
}

struct KeyCase {
    const char* bytes;
    std::vector<int> keys;
};

void expectKeys(const std::vector<KeyCase>& cases) {
    for (const KeyCase& c : cases) EXPECT_EQ(biosKeys(c.bytes), c.keys) << printable(c.bytes);
}

TEST(KeyDecoder, CursorAndEditingKeys) {
    expectKeys({
        {"\033[A", {0, 72}},  {"\033[B", {0, 80}},  {"\033[C", {0, 77}},  {"\033[D", {0, 75}},
        {"\033OA", {0, 72}},  {"\033OB", {0, 80}},  {"\033OC", {0, 77}},  {"\033OD", {0, 75}},
        {"\033[H", {0, 71}},  {"\033OH", {0, 71}},  {"\033[1~", {0, 71}}, {"\033[7~", {0, 71}},
        {"\033[F", {0, 79}},  {"\033OF", {0, 79}},  {"\033[4~", {0, 79}}, {"\033[8~", {0, 79}},
        {"\033[5~", {0, 73}}, {"\033[6~", {0, 81}}, {"\033[2~", {0, 82}}, {"\033[3~", {0, 83}},
        {"\033[Z", {0, 15}},                                   // Shift-Tab
        {"\033[1;5H", {0, 119}}, {"\033[1;5F", {0, 117}},      // Ctrl-Home, Ctrl-End (xterm)
        {"\033[1;5~", {0, 119}}, {"\033[4;5~", {0, 117}},      // the same as tmux and rxvt send them
        {"\033[7;5~", {0, 119}}, {"\033[8;5~", {0, 117}},
        {"\033[5;5~", {0, 132}},                               // Ctrl-PgUp
        {"\033[1;5A", {0, 141}}, {"\033[1;2A", {0, 72}},       // Ctrl-Up; Shift-Up is Up
        {"\033[1;3D", {0, 155}},                               // Alt-Left
    });
}

TEST(KeyDecoder, FunctionKeys) {
    expectKeys({
        {"\033OP", {0, 59}},    {"\033OQ", {0, 60}},    {"\033OR", {0, 61}},    {"\033OS", {0, 62}},
        {"\033[11~", {0, 59}},  {"\033[12~", {0, 60}},  {"\033[13~", {0, 61}},  {"\033[14~", {0, 62}},
        {"\033[15~", {0, 63}},  {"\033[17~", {0, 64}},  {"\033[18~", {0, 65}},  {"\033[19~", {0, 66}},
        {"\033[20~", {0, 67}},  {"\033[21~", {0, 68}},  {"\033[23~", {0, 133}}, {"\033[24~", {0, 134}},
        {"\033[[A", {0, 59}},   {"\033[[B", {0, 60}},   {"\033[[C", {0, 61}},   {"\033[[D", {0, 62}},
        {"\033[[E", {0, 63}},                                                    // the Linux console
        {"\033[23;2~", {0, 135}}, {"\033[24;2~", {0, 136}},                     // Shift-F11, Shift-F12
        {"\033[23;5~", {0, 137}}, {"\033[24;5~", {0, 138}},                     // Ctrl-F11, Ctrl-F12
        {"\033[23;3~", {0, 139}}, {"\033[24;3~", {0, 140}},                     // Alt-F11, Alt-F12
        {"\033[1;2P", {0, 84}},   {"\033O2P", {0, 84}},                         // Shift-F1
        {"\033[15;5~", {0, 98}},  {"\033[21;3~", {0, 113}},                     // Ctrl-F5, Alt-F10
        {"\033[25~", {0, 86}},    {"\033[34~", {0, 93}},                        // Linux Shift-F3, F10
    });
}

TEST(KeyDecoder, AltKeysComeAsEscAndTheKey) {
    expectKeys({
        {"\033q", {0, 16}},  {"\033p", {0, 25}},  {"\033Q", {0, 16}},  {"\033e", {0, 18}},
        {"\033t", {0, 20}},  {"\033o", {0, 24}},  {"\033a", {0, 30}},  {"\033s", {0, 31}},
        {"\033d", {0, 32}},  {"\033l", {0, 38}},  {"\033z", {0, 44}},  {"\033c", {0, 46}},
        {"\033b", {0, 48}},  {"\033n", {0, 49}},  {"\033m", {0, 50}},  {"\033" "1", {0, 120}},
        {"\033" "8", {0, 127}}, {"\033" "9", {0, 128}}, {"\033" "0", {0, 129}},
        {"\033-", {0, 130}}, {"\033=", {0, 131}},
        {"\033\033", {27, 27}},                  // Esc twice
        {"\033\xC3\xA9", {27, 0x82}},            // Esc, then a letter of its own
    });
}

TEST(KeyDecoder, OrdinaryCharacters) {
    expectKeys({
        {"a", {'a'}},       {"Z!", {'Z', '!'}},   {"\r", {13}},     {"\n", {13}},
        {"\r\n", {13}},     {"\r\r", {13, 13}},   {"\x7f", {8}},    {"\b", {8}},
        {"\t", {9}},        {"\x01", {1}},        {"\033OM", {13}},  // keypad Enter
        {"~", {'~'}},       {"\x1a", {26}},
    });
}

TEST(KeyDecoder, Utf8BecomesCp437WhereItExists) {
    expectKeys({
        {"\xC3\xA9", {0x82}},           // é
        {"\xC3\xBC", {0x81}},           // ü
        {"\xC3\x9F", {0xE1}},           // ß
        {"\xC2\xBD", {0xAB}},           // ½
        {"\xE2\x96\xA0", {0xFE}},       // ■
        {"\xE2\x95\x94", {0xC9}},       // ╔
        {"\xE2\x96\x91", {0xB0}},       // ░
        {"\xE2\x97\x84", {0x11}},       // ◄
        {"\xC2\xA0", {0xFF}},           // no-break space
        {"\xE2\x82\xAC", {}},           // € is not in the set: dropped
        {"\xF0\x9F\x98\x80x", {'x'}},   // nor is an emoji
        {"\xE9t\xE9", {0xE9, 't', 0xE9}}, // bytes that are no UTF-8 stay as they are
        {"\xC3(", {0xC3, '('}},
    });
}

TEST(KeyDecoder, SequencesOfNoPcKeyAreDropped) {
    expectKeys({
        {"\033[99~a", {'a'}},
        {"\033[?1;2c", {}},          // a terminal's answer to an attribute query
        {"\033[200~", {}},           // bracketed paste
        {"\033[1;5E", {}},
        {"\033O", {0, 24}},          // Alt-O after the wait
        {"\033[", {0, 26}},          // Alt-[ after the wait
        {"\033[1;5", {}},            // broken off
        {"\033[1\033[A", {0, 72}},   // broken off by the next sequence
    });
}

TEST(KeyDecoder, LoneEscIsToldFromASequenceByTheWait) {
    struct TimedCase {
        const char* bytes;
        std::uint32_t ms;
        InputKind kind;
        std::size_t length;
        int code;
    } cases[] = {
        {"\033", 0, InputKind::incomplete, 0, 0},
        {"\033", escapeWaitMs - 1, InputKind::incomplete, 0, 0},
        {"\033", escapeWaitMs, InputKind::character, 1, 27},
        {"\033", 5000, InputKind::character, 1, 27},
        {"\033[", 10, InputKind::incomplete, 0, 0},
        {"\033[1;5", 10, InputKind::incomplete, 0, 0},
        {"\033[1;5", 60, InputKind::ignored, 5, 0},
        {"\033O", 10, InputKind::incomplete, 0, 0},
        {"\033[A", 0, InputKind::extended, 3, 72},       // a whole sequence needs no wait
        {"\033x", 0, InputKind::extended, 2, 45},
        {"\033[<0;1", 10, InputKind::incomplete, 0, 0},
        {"\xE2\x96", 10, InputKind::incomplete, 0, 0},
        {"\xE2\x96", 60, InputKind::character, 1, 0xE2},
        {"\r", 0, InputKind::character, 1, 13},          // Enter does not wait for a line feed
    };
    for (const TimedCase& c : cases) {
        DecodedInput d = decodeInput(c.bytes, c.ms);
        EXPECT_EQ(int(d.kind), int(c.kind)) << printable(c.bytes) << " after " << c.ms << " ms";
        EXPECT_EQ(d.length, c.length) << printable(c.bytes) << " after " << c.ms << " ms";
        if (c.kind == InputKind::character || c.kind == InputKind::extended) {
            EXPECT_EQ(d.code, c.code) << printable(c.bytes) << " after " << c.ms << " ms";
        }
    }
}

TEST(KeyDecoder, MouseReports) {
    struct MouseCase {
        const char* bytes;
        MouseReport report;
    } cases[] = {
        {"\033[<0;10;5M", {0, 10, 5, false}},
        {"\033[<0;10;5m", {0, 10, 5, true}},
        {"\033[<2;80;25M", {2, 80, 25, false}},
        {"\033[<35;200;60M", {35, 200, 60, false}},   // motion beyond column 223 is fine in SGR
        {"\033[<64;1;1M", {64, 1, 1, false}},
        {"\033[<65;1;1M", {65, 1, 1, false}},
        {"\033[M !!", {0, 1, 1, false}},              // the old form
        {"\033[M#!!", {3, 1, 1, true}},
    };
    for (const MouseCase& c : cases) {
        std::string bytes = c.bytes;
        DecodedInput d = decodeInput(bytes, 0);
        ASSERT_EQ(int(d.kind), int(InputKind::mouse)) << printable(bytes);
        EXPECT_EQ(d.length, bytes.size()) << printable(bytes);
        EXPECT_EQ(d.mouse.code, c.report.code) << printable(bytes);
        EXPECT_EQ(d.mouse.column, c.report.column) << printable(bytes);
        EXPECT_EQ(d.mouse.row, c.report.row) << printable(bytes);
        EXPECT_EQ(d.mouse.release, c.report.release) << printable(bytes);
    }
    EXPECT_EQ(biosKeys("a\033[<0;10;5Mb"), (std::vector<int>{'a', -2, 'b'}));
    EXPECT_EQ(biosKeys("\033[<0;x;5Mb"), (std::vector<int>{'x', ';', '5', 'M', 'b'}));
}

// Whatever arrives, the decoder takes at least one byte once no more will come, never
// more than it was given, and waits only while more may come: the keyboard cannot hang.
TEST(KeyDecoder, AnyBytesAreTakenInTheEnd) {
    const std::string alphabet = "\033\033\033[[O<;;0123456789~MmABHPZ\xC3\xA9\xE2\x96\r\n\x7f a";
    std::mt19937 random(11);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        int length = 1 + int(random() % 12);
        for (int i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
        DecodedInput later = decodeInput(bytes, escapeWaitMs);
        ASSERT_GE(later.length, 1u) << printable(bytes);
        ASSERT_LE(later.length, bytes.size()) << printable(bytes);
        DecodedInput now = decodeInput(bytes, 0);
        if (now.kind == InputKind::incomplete) {
            ASSERT_EQ(now.length, 0u) << printable(bytes);
        } else {
            ASSERT_GE(now.length, 1u) << printable(bytes);
            ASSERT_LE(now.length, bytes.size()) << printable(bytes);
        }
    }
}

} // namespace
