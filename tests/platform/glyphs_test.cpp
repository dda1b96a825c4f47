// The PC characters in the character set of a locale: UTF-8 as it is, any other set
// through iconv, with ASCII stand-ins for the box and block glyphs a set lacks.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/glyphs.h"

using namespace platform;

namespace {

std::string glyph(const GlyphTable& table, std::uint8_t c) {
    std::string out;
    appendGlyph(out, table, c);
    return out;
}

TEST(Glyphs, EachSetWritesWhatItHasAndStandsInForTheRest) {
    struct Case {
        const char* codeset;
        std::uint8_t c;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF-8", 0xFE, "\xE2\x96\xA0"}, // ■
        {"UTF-8", 0xC9, "\xE2\x95\x94"}, // ╔
        {"UTF-8", 'A', "A"},
        {"ANSI_X3.4-1968", 'A', "A"}, // the C locale's set
        {"ANSI_X3.4-1968", 0x00, " "},
        {"ANSI_X3.4-1968", 0xFE, "#"}, // ■
        {"ANSI_X3.4-1968", 0xCD, "="}, // ═
        {"ANSI_X3.4-1968", 0xC4, "-"}, // ─
        {"ANSI_X3.4-1968", 0xBA, "|"}, // ║
        {"ANSI_X3.4-1968", 0xB3, "|"}, // │
        {"ANSI_X3.4-1968", 0xC9, "+"}, // ╔
        {"ANSI_X3.4-1968", 0xD9, "+"}, // ┘
        {"ANSI_X3.4-1968", 0xC5, "+"}, // ┼
        {"ANSI_X3.4-1968", 0xDB, "#"}, // █
        {"ANSI_X3.4-1968", 0xDF, "#"}, // ▀
        {"ANSI_X3.4-1968", 0xB1, "#"}, // ▒
        {"ANSI_X3.4-1968", 0x11, "<"}, // ◄
        {"ANSI_X3.4-1968", 0xFA, "."}, // · the line editor's fill
        {"ANSI_X3.4-1968", 0x82, "?"}, // é: no stand-in
        {"ISO-8859-1", 0x82, "\xE9"},  // é
        {"ISO-8859-1", 0x81, "\xFC"},  // ü
        {"ISO-8859-1", 0xFA, "\xB7"},  // ·
        {"ISO-8859-1", 0xAB, "\xBD"},  // ½
        {"ISO-8859-1", 0xFE, "#"},
        {"ISO-8859-1", 0xBB, "+"},             // ╗
        {"no such set", 0xFE, "\xE2\x96\xA0"}, // unknown: UTF-8
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glyph(glyphTableFor(c.codeset), c.c), c.bytes) << c.codeset << " " << int(c.c);
    }
}

TEST(Glyphs, PlainAsciiGivesOneAsciiByteForEveryCharacter) {
    GlyphTable ascii = glyphTableFor("ANSI_X3.4-1968");
    for (int c = 0; c < 256; ++c) {
        std::string bytes = glyph(ascii, std::uint8_t(c));
        ASSERT_EQ(bytes.size(), 1u) << c;
        EXPECT_GE(bytes[0], ' ') << c;
        EXPECT_LT(bytes[0], 127) << c;
    }
}

} // namespace
