/*
 * Draws frames, panels, blank areas and rules, then reads the characters and attributes back from
 * video memory. The fixture first fills the screen with '.' in attribute 0x07, so a cell that
 * still holds both was not drawn on. Columns and rows count from 1, and the last argument of
 * textAt is the last column to read, not a length. Attributes are the background times 16 plus the
 * foreground.
 */
#include <gtest/gtest.h>

#include "screen/screenkit.h"
#include "screen/video_cells.h"
#include "support/screen_start.h"

using namespace video_cells;

namespace {

class Boxes : public ::testing::Test {
protected:
    void SetUp() override {
        startScreenForTests();
        fillVideo('.', 0x07);
    }
};

// What a style-2 frame from (10, 5) to (20, 8) puts into each cell, '.' where it puts nothing.
char expectedDoubleFrame(int column, int row) {
    bool top = row == 5, bottom = row == 8, inRows = row >= 5 && row <= 8;
    bool left = column == 10, right = column == 20, inColumns = column >= 10 && column <= 20;
    if (!inRows || !inColumns) return '.';
    if (top) return left ? '\xC9' : right ? '\xBB' : '\xCD';
    if (bottom) return left ? '\xC8' : right ? '\xBC' : '\xCD';
    return left || right ? '\xBA' : '.';
}

TEST_F(Boxes, DoubleFrameAtItsCells) {
    screen::drawBorder(10, 5, 20, 8, 15, 1, 2);
    // The loops go one cell beyond the frame on each side, so drawing outside it is caught as
    // well.
    for (int row = 4; row <= 9; ++row) {
        for (int column = 9; column <= 21; ++column) {
            SCOPED_TRACE(testing::Message() << "column " << column << " row " << row);
            char expected = expectedDoubleFrame(column, row);
            EXPECT_EQ(charAt(column, row), expected);
            // Foreground 15 on background 1 gives 0x1F. Cells inside the frame must keep 0x07,
            // since drawBorder leaves the interior alone.
            EXPECT_EQ(attrAt(column, row), expected == '.' ? 0x07 : 0x1F);
        }
    }
}

TEST_F(Boxes, FrameStyles) {
    struct Case {
        int style;
        const char* parts; // top left, top right, bottom left, bottom right, horizontal, vertical
    };
    // Style 0 draws blanks and 1 to 4 choose line characters; the other styles listed are drawn as
    // the character with that code, so 219 gives \xDB and 0x1B1 gives \xB1.
    const Case cases[] = {
        {0, "      "},
        {1, "\xDA\xBF\xC0\xD9\xC4\xB3"},
        {2, "\xC9\xBB\xC8\xBC\xCD\xBA"},
        {3, "\xD6\xB7\xD3\xBD\xC4\xBA"},
        {4, "\xD5\xB8\xD4\xBE\xCD\xB3"},
        {5, "\x05\x05\x05\x05\x05\x05"},
        {219, "\xDB\xDB\xDB\xDB\xDB\xDB"},
        {0x1B1, "\xB1\xB1\xB1\xB1\xB1\xB1"}, // only the low byte counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        // Each style draws over the same cells, so the dots are put back to keep one style's frame
        // from passing as the next one's.
        fillVideo('.', 0x07);
        screen::drawBorder(1, 1, 4, 3, 7, 0, std::uint16_t(c.style));
        const std::string p = c.parts;
        EXPECT_EQ(textAt(1, 1, 5), p.substr(0, 1) + p.substr(4, 1) + p.substr(4, 1) +
                                       p.substr(1, 1) + ".");
        EXPECT_EQ(textAt(1, 2, 5), p.substr(5, 1) + ".." + p.substr(5, 1) + ".");
        EXPECT_EQ(textAt(1, 3, 5), p.substr(2, 1) + p.substr(4, 1) + p.substr(4, 1) +
                                       p.substr(3, 1) + ".");
    }
}

TEST_F(Boxes, NarrowFrames) {
    // Two columns wide: corners only.
    screen::drawBorder(5, 1, 6, 2, 7, 0, 1);
    EXPECT_EQ(textAt(4, 1, 7), ".\xDA\xBF.");
    EXPECT_EQ(textAt(4, 2, 7), ".\xC0\xD9.");
    // One column wide: the run's width is -1, which fillString takes as one character;
    // the right corner then lands on the left one. Kept as the program drew it.
    screen::drawBorder(10, 4, 10, 5, 7, 0, 1);
    // The run starts at column 11, beside the left corner, so its single character lands outside
    // the frame, while column 10 ends up with the right corner.
    EXPECT_EQ(textAt(9, 4, 12), ".\xBF\xC4.");
    EXPECT_EQ(textAt(9, 5, 12), ".\xD9\xC4.");
}

TEST_F(Boxes, PanelIsFramedAndBlankedInside) {
    // The colours are foreground 0 and background 3, which makes the 0x30 expected inside.
    screen::drawPanel(30, 10, 40, 14, 0, 3, 1);
    for (int row = 11; row <= 13; ++row) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        EXPECT_EQ(textAt(30, row, 40), "\xB3" + std::string(9, ' ') + "\xB3");
        EXPECT_EQ(attrAt(35, row), 0x30);
    }
    EXPECT_EQ(textAt(30, 14, 41), "\xC0" + std::string(9, '\xC4') + "\xD9.");
}

TEST_F(Boxes, BlankArea) {
    // Columns 70 to 90 are cut at 80, which leaves 11 cells. Without the cut the other ten would
    // run on into columns 1 to 10 of the next row.
    screen::blankArea(70, 3, 90, 4, 7, 1);
    EXPECT_EQ(textAt(69, 3, 80), "." + std::string(11, ' '));
    EXPECT_EQ(attrAt(80, 4), 0x17);
    EXPECT_EQ(charAt(1, 4), '.'); // nothing spills into the next row
    EXPECT_EQ(charAt(1, 5), '.');

    screen::blankArea(1, 9, 10, 8, 7, 1); // top below bottom
    EXPECT_EQ(textAt(1, 8, 10), std::string(10, '.'));
    EXPECT_EQ(textAt(1, 9, 10), std::string(10, '.'));
}

TEST_F(Boxes, RuleStyles) {
    struct Case {
        int style;
        char line;
    };
    // Styles 1, 3, 6 and 8 give the single line and 2, 4, 7 and 9 the double one. Style 5 is not a
    // line style: like '*' it is drawn as its own character, and 0x1DB counts by its low byte.
    const Case cases[] = {
        {0, ' '},    {1, '\xC4'}, {2, '\xCD'}, {3, '\xC4'},  {4, '\xCD'},   {5, '\x05'},
        {6, '\xC4'}, {7, '\xCD'}, {8, '\xC4'}, {9, '\xCD'}, {'*', '*'}, {0x1DB, '\xDB'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        // The arguments are the two end columns and then the row, unlike the corner pairs of
        // drawBorder. Each style covers the same five cells, so no new fill is needed between
        // them.
        screen::drawRule(2, 6, 1, 7, 0, std::uint16_t(c.style));
        EXPECT_EQ(textAt(1, 1, 7), "." + std::string(5, c.line) + ".");
    }
}

TEST_F(Boxes, RuleFromEitherEnd) {
    // The larger column comes first, yet the same 11 cells from 20 to 30 must be drawn.
    screen::drawRule(30, 20, 7, 14, 1, 2);
    EXPECT_EQ(textAt(19, 7, 31), "." + std::string(11, '\xCD') + ".");
    EXPECT_EQ(attrAt(20, 7), 0x1E);
}

} // namespace
