/*
 * Checks what the drawing calls leave in video memory, cell by cell, and how attributes and runs
 * of one character are built. The fixture starts a screen and fills it with dots of attribute
 * 0x07, so a cell that still holds a dot was not written to. Tests draw with putText and its
 * variants and read the result back through the cell helpers; writeCells is pointed at a plain
 * buffer instead. The Attributes tests look only at returned values and run without the fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "screen/screenkit.h"
#include "screen/video_cells.h"
#include "support/screen_start.h"

using namespace video_cells;

namespace {

class VideoOutput : public ::testing::Test {
protected:
    void SetUp() override {
        startScreenForTests();
        fillVideo('.', 0x07);
    }
};

TEST_F(VideoOutput, DetectScreenByVideoMode) {
    // Held by reference, so the checks after the second detectScreen see the new state without
    // fetching it again.
    const screen::ScreenState& state = screen::screenState();
    EXPECT_TRUE(state.colorScreen);
    EXPECT_FALSE(state.snowSafe);
    EXPECT_EQ(state.videoBase, platform::videoMemory());

    // Mode 7 is the monochrome text mode. With it detectScreen turns colorScreen off, while the
    // cells stay at the same address.
    platform::video().mode = 7;
    screen::detectScreen();
    EXPECT_EQ(screen::readVideoMode(), 7);
    EXPECT_FALSE(state.colorScreen);
    EXPECT_FALSE(state.snowSafe);
    EXPECT_EQ(state.videoBase, platform::videoMemory());
}

TEST(Attributes, MakeAttribute) {
    struct Case {
        int foreground, background, attribute;
    };
    const Case cases[] = {
        {15, 1, 0x1F},
        {15 + 128, 1, 0x9F}, // blinking white on blue
        {0, 7, 0x70},
        {7, 0, 0x07},
        {4, 14, 0xE4},       // a background above 7 sets the blink bit
        {0x13, 0, 0x13},     // high bits of the foreground spill into the background
        {0, 16, 0x00},       // kept to 8 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "foreground " << c.foreground << " background "
                                        << c.background);
        // The background goes into the high four bits and the result is cut to a byte: 14 gives
        // 0xE0, which with foreground 4 makes 0xE4, while 16 would give 0x100 and leaves nothing.
        EXPECT_EQ(screen::makeAttribute(std::uint8_t(c.foreground), std::uint8_t(c.background)),
                  c.attribute);
    }
}

TEST(Attributes, FillString) {
    struct Case {
        int count;
        std::size_t length;
    };
    // Above 80 (a negative width, as a byte) there is exactly one copy.
    const Case cases[] = {{0, 0}, {1, 1}, {53, 53}, {80, 80}, {81, 1}, {255, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count);
        EXPECT_EQ(screen::fillString(std::uint8_t(c.count), '\xFA'), std::string(c.length, '\xFA'));
    }
}

TEST_F(VideoOutput, PutTextShowsTheFirst80Characters) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += char('A' + i % 26);
    screen::putText(1, 3, 0x1F, text);
    EXPECT_EQ(textAt(1, 3, 80), text.substr(0, 80));
    EXPECT_EQ(attrAt(1, 3), 0x1F);
    EXPECT_EQ(attrAt(80, 3), 0x1F);
    // Without the limit of 80 the last 20 characters would have run on into this row.
    EXPECT_EQ(textAt(1, 4, 80), std::string(80, '.'));
}

TEST_F(VideoOutput, TextPastColumn80GoesOnInTheNextRow) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += char('0' + i % 10);
    screen::putText(70, 5, 0x1E, text);
    // Columns 70 to 80 take the first 11 characters; the 12th starts the next row.
    EXPECT_EQ(textAt(70, 5, 80), text.substr(0, 11));
    EXPECT_EQ(charAt(80, 5), text[10]);
    EXPECT_EQ(charAt(1, 6), text[11]);
    // After the 11 characters in row 5, 80 - 11 = 69 are left, which fill columns 1 to 69 here.
    EXPECT_EQ(textAt(1, 6, 69), text.substr(11, 69));
    EXPECT_EQ(charAt(70, 6), '.');     // putText took 80 of the 100
    EXPECT_EQ(charAt(69, 5), '.');
}

TEST_F(VideoOutput, WriteCellsIntoABufferOfAnotherWidth) {
    std::vector<std::uint16_t> buffer(40 * 3, 0);
    // Row 2 of a buffer 40 wide starts at index 40, so column 39 is index 78. The third letter
    // falls on index 80, the first cell of row 3: the wrap follows the width passed in, not 80.
    screen::writeCells(buffer.data(), 40, 39, 2, 0x70, "XYZ");
    EXPECT_EQ(buffer[40 + 38], 0x7000 | 'X');
    EXPECT_EQ(buffer[40 + 39], 0x7000 | 'Y');
    EXPECT_EQ(buffer[80], 0x7000 | 'Z');
    EXPECT_EQ(buffer[81], 0);
}

TEST_F(VideoOutput, WritesStayInsideVideoMemory) {
    platform::VideoState& video = platform::video();
    const int rows = video.rows;
    const std::uint8_t mode = video.mode;
    const int last = platform::maxScreenRows;
    // Only six of the ten letters have a cell, in columns 75 to 80 of the last possible row. The
    // number of rows and the mode were saved above to show that the other four did not land in the
    // rest of the video state.
    screen::putText(75, last, 0x07, "ABCDEFGHIJ");
    EXPECT_EQ(textAt(75, last, 80), "ABCDEF");
    EXPECT_EQ(video.rows, rows);
    EXPECT_EQ(video.mode, mode);

    screen::putText(0, 1, 0x07, "xy"); // column 0 of row 1 lies before the first cell
    EXPECT_EQ(charAt(1, 1), 'y');
    // Row -3 starts at index (-3 - 1) * 80 = -320, so all nine characters lie before the first
    // cell and are dropped.
    screen::putText(1, -3, 0x07, "far above");
    EXPECT_EQ(textAt(1, 1, 9), "y........");
}

TEST_F(VideoOutput, PutTextColored) {
    // The foreground comes before the background: 14 on 4 makes 0x4E.
    screen::putTextColored(10, 2, 14, 4, "OK");
    EXPECT_EQ(cellAt(10, 2), 0x4E00 | 'O');
    EXPECT_EQ(cellAt(11, 2), 0x4E00 | 'K');
}

TEST_F(VideoOutput, PutTextCentered) {
    struct Case {
        int left, right;
        std::string text;
        int start;
    };
    const Case cases[] = {
        {1, 10, "ABC", 4},
        {1, 10, "ABCD", 4},          // the odd spare cell goes to the right
        {1, 10, "ABCDEFGHIJKL", 1},  // wider than the span: from the left, not cut
        {1, 10, "ABCDEFGHIJ", 1},
        {21, 75, " press any key ... ", 39},
        {30, 20, "AB", 30},          // an empty span
    };
    // Each case gets a row of its own, so the dots around one text are not spoiled by another.
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\" between " + std::to_string(c.left) + " and " +
                     std::to_string(c.right));
        // The start is left plus half the spare cells, rounded down: 21 to 75 is 55 cells, less 19
        // characters leaves 36, and 21 + 18 = 39.
        screen::putTextCentered(c.left, c.right, row, 15, 1, c.text);
        int end = c.start + int(c.text.size()) - 1;
        EXPECT_EQ(textAt(c.start, row, end), c.text);
        EXPECT_EQ(attrAt(c.start, row), 0x1F);
        // A text that starts in column 1 has no cell to its left; charAt(0, row) would read the
        // end of the row above, or before the array in row 1.
        if (c.start > 1) {
            EXPECT_EQ(charAt(c.start - 1, row), '.');
        }
        EXPECT_EQ(charAt(end + 1, row), '.');
        ++row;
    }
}

} // namespace
