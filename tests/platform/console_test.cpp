// The console stream and video memory, read back cell by cell.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/console.h"
#include "platform/terminal/internal/test_hooks.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/video.h"

using namespace platform;

namespace {

// Columns and rows count from 1 here, as for gotoXY, while video memory is one array of rows from
// index 0. Column 5 of row 3 is cell 2 * 80 + 4 = 164. The low byte of a cell is the character,
// the high byte its attribute.
std::uint16_t cellAt(int column, int row) { return videoMemory()[(row - 1) * screenColumns + column - 1]; }
char charAt(int column, int row) { return char(cellAt(column, row) & 0xFF); }
std::uint8_t attrAt(int column, int row) { return std::uint8_t(cellAt(column, row) >> 8); }

// Blanks at the end are dropped, so a blank row gives "" and a written trailing space looks the
// same as an untouched cell. Blanks in front stay and show the starting column.
std::string rowText(int row) {
    std::string s;
    for (int c = 1; c <= screenColumns; ++c) s += charAt(c, row);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

void feed(const std::string& bytes) { feedInput(bytes.data(), bytes.size()); }

class Console : public ::testing::Test {
protected:
    // The video state outlives a test, so each one builds it anew. The height is pinned to 25
    // because initVideo may choose more rows and the scrolling tests need a known bottom row. The
    // attribute comes before clrScr, which fills the screen with it.
    void SetUp() override {
        initVideo();
        video().rows = 25;
        setTextAttr(startupAttribute());
        clrScr();
    }
};

TEST_F(Console, StartsBlankInLightGreyOnBlack) {
    // Called again so that initVideo's own result is checked and not the clrScr of SetUp. The loop
    // covers all maxScreenRows rows, also those below the visible ones; 0x0720 is a space in
    // attribute 0x07.
    initVideo();
    for (int i = 0; i < maxScreenRows * screenColumns; ++i) ASSERT_EQ(videoMemory()[i], 0x0720) << i;
    EXPECT_EQ(startupAttribute(), 0x07);
    EXPECT_GE(videoRows(), 25);
}

TEST_F(Console, ColourRulesKeepTheOtherNibble) {
    struct Case {
        std::uint8_t start;
        int foreground, background;   // -1: not set
        std::uint8_t expected;
    } cases[] = {
        {0x07, 15, 1, 0x1F},
        {0x07, 15 + 128, 1, 0x9F},    // blinking white on blue
        {0x07, 14 + 128, 4, 0xCE},    // the error colours
        {0x9F, 7, -1, 0x17},          // a new colour takes the blink bit with it
        {0x1F, -1, 9, 0x1F},          // backgrounds keep three bits
        {0xCE, -1, 0, 0x8E},          // the blink bit stays with the foreground
        {0x00, 0x7F, -1, 0x0F},       // higher bits of a colour are dropped
    };
    // Bits 0 to 3 hold the foreground, 4 to 6 the background and bit 7 the blink. textColor
    // replaces the low nibble and bit 7, textBackground only the three bits between: 0x9F with
    // colour 7 keeps 0x10 and becomes 0x17, and background 9 is cut to 1.
    for (const Case& c : cases) {
        setTextAttr(c.start);
        if (c.foreground >= 0) textColor(std::uint8_t(c.foreground));
        if (c.background >= 0) textBackground(std::uint8_t(c.background));
        EXPECT_EQ(textAttr(), c.expected) << "start " << int(c.start) << " fg " << c.foreground << " bg "
                                          << c.background;
    }
}

TEST_F(Console, WriteUsesTheAttributeAndMovesTheCursor) {
    textColor(14);
    textBackground(1);
    gotoXY(5, 3);
    write("abc");
    EXPECT_EQ(rowText(3), "    abc");
    // Colour 14 on background 1 is 1 << 4 | 14 = 0x1E. Column 8, just behind the text, must keep
    // the old 0x07.
    EXPECT_EQ(attrAt(5, 3), 0x1E);
    EXPECT_EQ(attrAt(8, 3), 0x07);
    EXPECT_EQ(whereX(), 8);
    EXPECT_EQ(whereY(), 3);
    // The state behind whereX and whereY counts from 0, so each is one less here.
    EXPECT_EQ(video().cursorColumn, 7);
    EXPECT_EQ(video().cursorRow, 2);
}

TEST_F(Console, HundredCharactersWrapIntoTheNextRow) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += char('A' + i % 26);
    gotoXY(1, 2);
    write(text);
    // 80 of the 100 characters fill row 2 and the other 20 go to row 3, which leaves the cursor in
    // column 21.
    EXPECT_EQ(rowText(2), text.substr(0, 80));
    EXPECT_EQ(rowText(3), text.substr(80));
    EXPECT_EQ(whereX(), 21);
    EXPECT_EQ(whereY(), 3);

    // Columns 70 to 80 take eleven characters, text[0] to text[10]; the twelfth opens row 11.
    gotoXY(70, 10);
    write(text.substr(0, 12));
    EXPECT_EQ(charAt(80, 10), text[10]);
    EXPECT_EQ(charAt(1, 11), text[11]);
}

TEST_F(Console, ControlCharacters) {
    gotoXY(10, 5);
    // "ab" lands in columns 10 and 11, the carriage return goes to column 1 without erasing, and
    // "c" leaves the cursor in column 2, where the line feed below picks it up.
    write("ab\rc");
    EXPECT_EQ(rowText(5), "c        ab");
    write("\nd");
    EXPECT_EQ(charAt(2, 6), 'd');   // a line feed keeps the column
    write("\b\bx");                 // back without erasing
    EXPECT_EQ(rowText(6), "xd");
    gotoXY(1, 7);
    // In column 1 a backspace has nowhere to go and must not climb to the row above.
    write("\b");
    EXPECT_EQ(whereX(), 1);
    write("\x01\x1b\xFE");          // other control bytes are characters
    EXPECT_EQ(rowText(7), "\x01\x1b\xFE");
    write("\a");                    // the bell writes nothing
    EXPECT_EQ(whereX(), 4);
}

TEST_F(Console, WriteLineEndsWithCarriageReturnAndLineFeed) {
    gotoXY(30, 4);
    writeLine("x");
    EXPECT_EQ(whereX(), 1);
    EXPECT_EQ(whereY(), 5);
    EXPECT_EQ(charAt(30, 4), 'x');
}

TEST_F(Console, ScrollsAtTheBottomWithABlankRowInTheTextAttribute) {
    for (int row = 1; row <= 25; ++row) {
        gotoXY(1, row);
        write("row " + std::to_string(row));
    }
    textBackground(1);
    gotoXY(1, 25);
    writeLine();
    // Only the row that comes in at the bottom takes the new attribute, 1 << 4 | 7 = 0x17; the
    // rows that move up carry their own 0x07 along.
    EXPECT_EQ(rowText(1), "row 2");
    EXPECT_EQ(rowText(24), "row 25");
    EXPECT_EQ(rowText(25), "");
    EXPECT_EQ(attrAt(1, 25), 0x17);
    EXPECT_EQ(attrAt(1, 24), 0x07);
    EXPECT_EQ(whereY(), 25);

    // Writing the last cell of the screen scrolls at once, as the PC console did.
    gotoXY(80, 25);
    write("z");
    EXPECT_EQ(charAt(80, 24), 'z');
    EXPECT_EQ(whereX(), 1);
    EXPECT_EQ(whereY(), 25);
}

TEST_F(Console, DelLineMovesTheRowsBelowUp) {
    for (int row = 1; row <= 25; ++row) {
        gotoXY(1, row);
        write("row " + std::to_string(row));
    }
    textBackground(4);
    gotoXY(7, 10);
    // Rows 11 to 25 move up by one and a blank row enters at the bottom in 4 << 4 | 7 = 0x47. The
    // whole row goes, whatever the cursor's column, and the cursor stays put.
    delLine();
    EXPECT_EQ(rowText(9), "row 9");
    EXPECT_EQ(rowText(10), "row 11");
    EXPECT_EQ(rowText(24), "row 25");
    EXPECT_EQ(rowText(25), "");
    EXPECT_EQ(attrAt(80, 25), 0x47);
    EXPECT_EQ(whereX(), 7);
    EXPECT_EQ(whereY(), 10);
}

TEST_F(Console, ClrScrFillsInTheTextAttributeAndHomesTheCursor) {
    gotoXY(40, 12);
    write("text");
    textColor(11);
    textBackground(1);
    clrScr();
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) ASSERT_EQ(cellAt(column, row), 0x1B20) << column << "," << row;
    EXPECT_EQ(whereX(), 1);
    EXPECT_EQ(whereY(), 1);
}

TEST_F(Console, GotoXYIgnoresPlacesOffTheScreen) {
    gotoXY(10, 10);
    // One step past each edge, and both values negative. Such a call is dropped whole: the valid
    // half of {0, 5} is not used, and nothing is clamped to the edge.
    for (auto [x, y] : {std::pair{0, 5}, {81, 5}, {5, 0}, {5, 26}, {-1, -1}}) {
        gotoXY(x, y);
        EXPECT_EQ(whereX(), 10) << x << "," << y;
        EXPECT_EQ(whereY(), 10) << x << "," << y;
    }
    gotoXY(80, 25);
    EXPECT_EQ(whereX(), 80);
    EXPECT_EQ(whereY(), 25);
    gotoXY(1, 1);
    EXPECT_EQ(whereX(), 1);
    EXPECT_EQ(whereY(), 1);
}

TEST_F(Console, CursorReadBackFollowsTheBiosCursor) {
    setCursorPosition(0, 0);
    EXPECT_EQ(whereX(), 1);
    EXPECT_EQ(whereY(), 1);
    // setCursorPosition counts from 0, so (41, 12) reads back as column 42, row 13.
    setCursorPosition(41, 12);
    EXPECT_EQ(whereX(), 42);
    EXPECT_EQ(whereY(), 13);
    setCursorShape(0x20, 0);
    EXPECT_EQ(video().cursorStart, 0x20);
    EXPECT_EQ(video().cursorEnd, 0);
}

TEST_F(Console, ReadLineEchoesKeepsAndEndsTheLine) {
    struct Case {
        std::string typed;
        std::size_t maxLength;
        std::string result, echo;
    } cases[] = {
        {"hello\r", 255, "hello", "hello"},
        {"helo\b\bllo\r", 255, "hello", "hello"},
        {"\b\bab\r", 255, "ab", "ab"},
        {"abcdefghi\r", 6, "abcdef", "abcdefghi"},     // all typed is echoed, six are kept
        {"x\x1b[Ay\r", 255, "xy", "xy"},                 // an extended key is no character
        {"\r", 255, "", ""},
        {"caf\xC3\xA9\n", 255, "caf\x82", "caf\x82"},    // UTF-8 typed, CP437 kept
    };
    for (const Case& c : cases) {
        clrScr();
        gotoXY(5, 7);
        // The whole input is queued before readLine runs, so the test never waits for a key. In
        // "helo\b\bllo" the two backspaces take "lo" away and leave "he" for "llo"; on an empty
        // line a backspace does nothing.
        feed(c.typed);
        std::optional<std::string> line = readLine(c.maxLength);
        ASSERT_TRUE(line.has_value()) << c.typed;
        EXPECT_EQ(*line, c.result) << c.typed;
        // The echo begins at column 5, hence four blanks in front; with no echo the blank row is
        // trimmed to "".
        EXPECT_EQ(rowText(7), c.echo.empty() ? "" : "    " + c.echo) << c.typed;
        EXPECT_EQ(whereX(), 1) << c.typed;
        EXPECT_EQ(whereY(), 8) << c.typed;
    }
}

// A long name is typed across the end of the row, and Backspace takes it back across it.
TEST_F(Console, ReadLineEchoWrapsIntoTheNextRowAndBackspaceFollowsIt) {
    struct Case {
        std::string typed, result, row3, row4;
    } cases[] = {
        {std::string(10, 'a') + "\r", std::string(10, 'a'), std::string(74, ' ') + "aaaaaa", "aaaa"},
        {std::string(10, 'a') + std::string(6, '\b') + "bb\r", "aaaabb",
         std::string(74, ' ') + "aaaabb", ""},
        {std::string(6, 'a') + "\b\r", "aaaaa", std::string(74, ' ') + "aaaaa", ""},
        {std::string(300, 'c') + "\r", std::string(255, 'c'), std::string(74, ' ') + "cccccc",
         std::string(80, 'c')},   // at most 255 are taken
    };
    for (const Case& c : cases) {
        clrScr();
        // Six cells are left in row 3 from column 75 on. Ten letters split into six and four; six
        // backspaces then clear row 4 and two cells of row 3. Six letters end exactly at the edge
        // with the cursor already in row 4, so one backspace has to return to column 80 above.
        gotoXY(75, 3);
        feed(c.typed);
        std::optional<std::string> line = readLine(255);
        ASSERT_TRUE(line);
        EXPECT_EQ(*line, c.result) << c.typed.size();
        EXPECT_EQ(rowText(3), c.row3) << c.typed.size();
        EXPECT_EQ(rowText(4), c.row4) << c.typed.size();
    }
}

TEST_F(Console, ReadLineAtTheEndOfInput) {
    feed("abc");
    // Without Enter the typed "abc" is not handed out as a line. The later call must return empty
    // again and not wait for more.
    EXPECT_FALSE(readLine(255).has_value());
    EXPECT_TRUE(inputEnded());
    EXPECT_FALSE(readLine(255).has_value());
}

} // namespace
