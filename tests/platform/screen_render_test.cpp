// Drawing by difference: the bytes sent, replayed on an emulated terminal, must give the
// screen that video memory holds, and few of them when little changed.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/dosfs/cp437.h"
#include "platform/terminal/internal/test_hooks.h"
#include "platform/terminal/screen_render.h"
#include "platform/terminal/video.h"
#include "terminal_emulator.h"

using namespace platform;

namespace {

// Compares what a terminal would show with what video memory holds. Screen stands for video
// memory; renderDifference turns an old and a new one into bytes, TerminalEmulator replays them,
// and expectShows compares the cells. One TerminalPen has to be passed through successive calls,
// since it carries the cursor place and rendition that the previous output left behind. The other
// tests check attribute conversion, cursor shape, the leaving sequence and the choice of window
// against tables of expected values.
struct Screen {
    // A cell has the attribute in its high byte and the CP437 character in its low byte, so 0x0720
    // is a space in attribute 0x07.
    std::vector<std::uint16_t> cells = std::vector<std::uint16_t>(25 * screenColumns, 0x0720);
    // Columns and rows count from 1 here: at(1, 1) is cell 0 and at(80, 25) is cell 1999. Emulator
    // and cursor positions count from 0.
    std::uint16_t& at(int column, int row) { return cells[std::size_t((row - 1) * screenColumns + column - 1)]; }
    void put(int column, int row, std::uint8_t attr, std::string_view text) {
        // The cast to an unsigned byte keeps characters above 0x7F from being sign-extended into
        // the attribute byte.
        for (char c : text) at(column++, row) = std::uint16_t(attr << 8 | std::uint8_t(c));
    }
};

// The terminal right after the layer cleared it.
TerminalPen clearedPen() {
    TerminalPen pen;
    // A new TerminalEmulator also starts at row 0, column 0, so pen and emulator agree before the
    // first byte is sent.
    pen.row = pen.column = 0;
    pen.sgrKnown = true;
    return pen;
}

// Only the part common to the 25x80 screen and the view is compared, and without the view's first
// row and column, so it suits views that start at the top left. A failed ASSERT leaves this
// function but not the calling test.
void expectShows(TerminalEmulator& term, const Screen& s, const TerminalView& view, const std::string& why) {
    // After a sequence the emulator did not understand, its cells prove nothing, so this is
    // checked first.
    ASSERT_EQ(term.unknown, "") << why;
    for (int r = 0; r < std::min(25, view.rows); ++r)
        for (int c = 0; c < std::min(80, view.columns); ++c) {
            std::uint16_t cell = s.cells[std::size_t(r * 80 + c)];
            const EmulatedCell& e = term.at(r, c);
            ASSERT_EQ(e.ch, cp437ToUnicode(std::uint8_t(cell & 0xFF))) << why << " at " << c << "," << r;
            ASSERT_TRUE(e.sgr == sgrForAttribute(std::uint8_t(cell >> 8), view.colour))
                << why << " attribute at " << c << "," << r;
        }
}

// The PC order of colours has red and blue swapped against ANSI: blue is 1 here but 34 there, red
// is 4 but 31. In 0xCE the low digit 14 gives 93, the background 4 gives 41 and the top bit gives
// blink. Only the pair light grey on black maps to 39 and 49; blue on black names its black
// background as 40.
TEST(ScreenRender, PcColoursBecomeAnsiColours) {
    struct Case {
        std::uint8_t attr;
        int foreground, background;
        bool blink;
    } cases[] = {
        {0x07, 39, 49, false},    // light grey on black: the terminal's own colours
        {0x87, 39, 49, true},
        {0x1F, 97, 44, false},    // white on blue
        {0x9F, 97, 44, true},
        {0xCE, 93, 41, true},     // blinking yellow on red
        {0x01, 34, 40, false},    // blue
        {0x02, 32, 40, false},    // green
        {0x03, 36, 40, false},    // cyan
        {0x04, 31, 40, false},    // red
        {0x05, 35, 40, false},    // magenta
        {0x06, 33, 40, false},    // brown
        {0x08, 90, 40, false},    // dark grey
        {0x0B, 96, 40, false},    // light cyan
        {0x70, 30, 47, false},
        {0x17, 37, 44, false},    // light grey on blue is a colour, not the default
        {0x00, 30, 40, false},
        {0x60, 30, 43, false},    // on brown
    };
    for (const Case& c : cases) {
        SgrState s = sgrForAttribute(c.attr, true);
        EXPECT_EQ(s.foreground, c.foreground) << "attribute " << int(c.attr);
        EXPECT_EQ(s.background, c.background) << "attribute " << int(c.attr);
        EXPECT_EQ(s.blink, c.blink) << "attribute " << int(c.attr);
    }
}

// Without colour the attribute selects renditions, and the foreground stays 39. 0x01 means
// underline, 0x70 reverse and 0x00 conceal, while 0x1F is merely bold because its background bits
// make no difference. 0x88 is concealed and blinking but not bold, although its intensity bit is
// set.
TEST(ScreenRender, MonochromeAttributes) {
    struct Case {
        std::uint8_t attr;
        bool bold, underline, reverse, conceal, blink;
    } cases[] = {
        {0x07, false, false, false, false, false}, {0x0F, true, false, false, false, false},
        {0x01, false, true, false, false, false},  {0x09, true, true, false, false, false},
        {0x70, false, false, true, false, false},  {0xF0, false, false, true, false, true},
        {0x00, false, false, false, true, false},  {0x88, false, false, false, true, true},
        {0x1F, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SgrState s = sgrForAttribute(c.attr, false);
        EXPECT_EQ(s.foreground, 39) << "attribute " << int(c.attr);
        EXPECT_EQ(s.bold, c.bold) << "attribute " << int(c.attr);
        EXPECT_EQ(s.underline, c.underline) << "attribute " << int(c.attr);
        EXPECT_EQ(s.reverse, c.reverse) << "attribute " << int(c.attr);
        EXPECT_EQ(s.conceal, c.conceal) << "attribute " << int(c.attr);
        EXPECT_EQ(s.blink, c.blink) << "attribute " << int(c.attr);
    }
}

TEST(ScreenRender, NothingChangedSendsNothing) {
    Screen s;
    s.put(1, 1, 0x1F, "text");
    TerminalPen pen = clearedPen();
    std::string out;
    renderDifference(s.cells.data(), s.cells.data(), 25, TerminalView{}, pen, out);
    EXPECT_EQ(out, "");
}

TEST(ScreenRender, RandomChangesReplayToTheWantedScreen) {
    // The views are the exact size, a larger terminal, one without colour, and one smaller than
    // the screen, where changes outside the view must not move the cursor off the terminal.
    for (TerminalView view : {TerminalView{25, 80, true}, TerminalView{30, 100, true}, TerminalView{25, 80, false},
                              TerminalView{20, 60, true}}) {
        // The fixed seed gives the same changes for each view and each run, so a failing round can
        // be repeated.
        std::mt19937 random(7);
        TerminalEmulator term(view.rows, view.columns);
        TerminalPen pen = clearedPen();
        Screen shown, wanted;
        for (int round = 0; round < 200; ++round) {
            int changes = 1 + int(random() % 6);
            for (int i = 0; i < changes; ++i) {
                int row = 1 + int(random() % 25), column = 1 + int(random() % 80);
                int length = 1 + int(random() % 20);
                // One run in four gets 0x07, the attribute with the terminal's own colours, so
                // that changes to and from the default occur often.
                std::uint8_t attr = std::uint8_t(random() % 4 == 0 ? 0x07 : random());
                // A run is cut at column 80; at() would otherwise carry on into the next row.
                for (int k = 0; k < length && column + k <= 80; ++k)
                    wanted.at(column + k, row) = std::uint16_t(attr << 8 | (random() % 256));
            }
            std::string out;
            renderDifference(shown.cells.data(), wanted.cells.data(), 25, view, pen, out);
            term.feed(out);
            std::string why = "round " + std::to_string(round) + " view " + std::to_string(view.columns) + "x" +
                              std::to_string(view.rows) + (view.colour ? " colour" : " mono");
            expectShows(term, wanted, view, why);
            // The position is compared only when the pen claims one, that is when its row is not
            // negative. A wrong claim would misplace text in a later round, far from its cause.
            if (pen.row >= 0) {
                ASSERT_EQ(term.row, pen.row) << why;
                ASSERT_EQ(term.column, pen.column) << why;
            }
            // The terminal now holds the wanted screen, so that becomes the base of the next
            // difference.
            shown = wanted;
        }
    }
}

// A file list on a blue panel; one entry of 14 cells is highlighted.
Screen selectorScreen(int highlightedRow) {
    Screen s;
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) s.at(column, row) = 0x1F20;
    // Five entries stand on each row, at columns 3, 18, 33, 48 and 63.
    for (int row = 3; row <= 22; ++row)
        for (int column = 3; column < 78; column += 15) s.put(column, row, 0x1F, " FILE" + std::to_string(row) + ".ZIP ");
    // Replaces the attribute by 0x70 and keeps the character. Columns 3 to 16 are covered,
    // slightly more than the name with its two spaces.
    for (int column = 3; column < 17; ++column) s.at(column, highlightedRow) = std::uint16_t(0x7000 | (s.at(column, highlightedRow) & 0xFF));
    return s;
}

TEST(ScreenRender, MovingOneHighlightedEntryIsCheap) {
    Screen before = selectorScreen(10), after = selectorScreen(11);
    TerminalPen pen = clearedPen();
    std::string first;
    Screen blank;
    // Drawing the first screen also brings the pen to the state from which the second, measured
    // output starts.
    renderDifference(blank.cells.data(), before.cells.data(), 25, TerminalView{}, pen, first);
    std::string out;
    renderDifference(before.cells.data(), after.cells.data(), 25, TerminalView{}, pen, out);
    // 28 cells change, 14 on row 10 and 14 on row 11. The limit leaves room for the moves and
    // attribute changes of two runs, but not for redrawing both rows.
    EXPECT_LT(out.size(), 100u) << out;

    TerminalEmulator term(25, 80);
    term.feed(first);
    term.feed(out);
    expectShows(term, after, TerminalView{}, "after the move");
}

TEST(ScreenRender, TheCursorShowsItsPlaceAndShape) {
    VideoState v;
    v.rows = 25;
    v.cursorColumn = 9;
    v.cursorRow = 4;
    v.cursorStart = 6;
    v.cursorEnd = 7;
    TerminalPen pen = clearedPen();
    std::string out;
    // Column 9 and row 4 count from 0, while the sequence counts from 1, hence 5;10.
    renderCursor(v, TerminalView{}, pen, out);
    EXPECT_EQ(out, "\x1b[5;10H\x1b[3 q\x1b[?25h");   // underline
    out.clear();
    renderCursor(v, TerminalView{}, pen, out);
    EXPECT_EQ(out, "");                              // nothing changed, nothing sent

    // Start and end are scan lines of the character cell. A cursor near the bottom, as 6-7 in mode
    // 3 or 12-13 in mode 7, becomes an underline (3); taller ones become a block (1). A start of
    // 0x20 hides it, and a start after the end, 7-6, gives a block.
    struct ShapeCase {
        std::uint8_t mode, start, end;
        int style;   // 0: hidden
    } shapes[] = {
        {3, 6, 7, 3}, {3, 4, 7, 1}, {3, 0, 7, 1}, {7, 12, 13, 3}, {7, 8, 13, 1},
        {3, 0x20, 0, 0}, {7, 0x20, 0, 0}, {3, 7, 6, 1},
    };
    for (const ShapeCase& c : shapes) {
        v.mode = c.mode;
        v.cursorStart = c.start;
        v.cursorEnd = c.end;
        TerminalEmulator term(25, 80);
        // A new pen for each shape makes the renderer send everything, whatever the previous shape
        // was.
        TerminalPen p = clearedPen();
        std::string bytes;
        renderCursor(v, TerminalView{}, p, bytes);
        term.feed(bytes);
        EXPECT_EQ(term.cursorVisible, c.style != 0) << int(c.start) << "-" << int(c.end);
        if (c.style) {
            EXPECT_EQ(term.cursorStyle, c.style) << int(c.start) << "-" << int(c.end);
        }
    }

    v.cursorStart = 6;
    v.cursorRow = 30;   // beyond the screen: not shown
    out.clear();
    // This is the pen from the first calls, which has the cursor as visible, so one hide sequence
    // is expected and no move.
    renderCursor(v, TerminalView{}, pen, out);
    EXPECT_EQ(out, "\x1b[?25l");
}

TEST(ScreenRender, LeavingPutsTheCursorBelowTheOutput) {
    VideoState v;
    v.rows = 25;
    Screen s;
    s.put(1, 12, 0x07, "last text");
    // The line below the output is below the lower of the last text and the cursor. Text on
    // 1-based row 12 has index 11, so with the cursor at 3 the result is 12; with the cursor at 15
    // it is 16.
    struct Case {
        int cursorRow;   // 0-based
        bool belowOutput;
        int row, column;
    } cases[] = {
        {3, true, 12, 0},    // below the text on row 12
        {15, true, 16, 0},   // below the cursor
        {3, false, 3, 7},    // a child gets the cursor where it is
    };
    for (const Case& c : cases) {
        v.cursorRow = c.cursorRow;
        v.cursorColumn = 7;
        TerminalEmulator term(25, 80);
        term.feed(leaveSequence(s.cells.data(), v, TerminalView{}, clearedPen(), c.belowOutput));
        EXPECT_EQ(term.row, c.row) << c.cursorRow;
        EXPECT_EQ(term.column, c.column) << c.cursorRow;
        EXPECT_TRUE(term.cursorVisible);
        EXPECT_TRUE(term.sgr == SgrState{});
    }
    // The cursor row is still 3 from the last case, so the text on the bottom row decides. The
    // emulator does not scroll, which is why the bytes themselves are examined.
    s.put(1, 25, 0x07, "bottom");
    std::string bottom = leaveSequence(s.cells.data(), v, TerminalView{}, clearedPen(), true);
    EXPECT_NE(bottom.find("\x1b[25H\r\n"), std::string::npos);   // the terminal scrolls a line
}

} // namespace

TEST(ScreenRender, ASmallTerminalsWindowKeepsTheCursorAndTheNewestRow) {
    struct Case {
        // Positions count from 0 and -1 means none. A window of 24 starting at 0 ends at 23, so a
        // cursor at 24 needs first = 24 - 24 + 1 = 1. With 20 of 25 rows shown, first can be at
        // most 5, which is what 9 is reduced to.
        int first, cursor, newest, shown, total, expected;
    };
    const Case cases[] = {
        {0, 24, -1, 24, 25, 1},    // the cursor on the last row of 25, one row short
        {1, 3, -1, 24, 25, 1},     // inside already: no move
        {1, 0, -1, 24, 25, 0},     // above: up to it
        {0, 19, 20, 20, 25, 1},    // the error line below the prompt comes into sight
        {0, 2, 24, 20, 25, 2},     // both cannot fit: the cursor wins
        {3, -1, -1, 20, 25, 3},    // hidden cursor, nothing new: stays
        {9, -1, -1, 20, 25, 5},    // a terminal grown: kept inside the screen
        {4, 10, 24, 25, 25, 0},    // everything fits
        {0, 79, -1, 70, 80, 10},   // columns: the last one
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowKeeping(c.first, c.cursor, c.newest, c.shown, c.total), c.expected)
            << c.first << " " << c.cursor << " " << c.newest << " " << c.shown;
}

TEST(ScreenRender, TheWindowOfASmallTerminalIsDrawnFromItsFirstRowAndColumn) {
    Screen wanted;
    for (int row = 1; row <= 25; ++row) wanted.put(1, row, 0x1F, "row " + std::to_string(row) + " ends here");
    TerminalView view{20, 70, true};
    // The first row and column count from 0: 5 puts screen row 6 at the top, and 4 cuts off the
    // leading "row ".
    view.firstRow = 5;
    view.firstColumn = 4;
    TerminalEmulator term(view.rows, view.columns);
    TerminalPen pen = clearedPen();
    Screen blank;
    std::string out;
    renderDifference(blank.cells.data(), wanted.cells.data(), 25, view, pen, out);
    term.feed(out);
    ASSERT_EQ(term.unknown, "");
    // Terminal row r shows screen row r + 6, so the 20 rows are 6 to 25, and each begins with its
    // number.
    for (int r = 0; r < 20; ++r) {
        std::string text = "row " + std::to_string(r + 6) + " ends here";
        for (int c = 0; c + 4 < int(text.size()); ++c)
            EXPECT_EQ(term.at(r, c).ch, char32_t(text[std::size_t(c + 4)])) << r << "," << c;
    }
}
