/*
 * Checks the cursor's place and shape and the copying of cells between video memory and a buffer.
 * The screen functions count columns and rows from 1, while the platform's video state counts from
 * 0, so the tests compare the two sides with a difference of one. That state is shared by the
 * tests, and the shapes depend on the mode detectScreen last found; a test that changes the mode
 * must call it again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "screen/screenkit.h"
#include "screen/video_cells.h"
#include "support/screen_start.h"

using namespace video_cells;

namespace {

class Cursor : public ::testing::Test {
protected:
    void SetUp() override {
        startScreenForTests();
    }
    // ShapesByAdapter leaves mode 7 behind. The mode is set back first and then detected, since
    // detecting first would find the old one.
    void TearDown() override {
        platform::video().mode = 3;
        screen::detectScreen();
    }
};

TEST_F(Cursor, ScreenFacts) {
    EXPECT_EQ(screen::screenRows(), platform::videoRows());
    EXPECT_GE(screen::screenRows(), 25);
    EXPECT_EQ(screen::shadowAttribute(), 8);
    EXPECT_EQ(screen::cellAddress(1, 1), platform::videoMemory());
    // 24 full rows of 80 cells and 79 more make 1999. The pointer steps in cells of 16 bits, not
    // in bytes.
    EXPECT_EQ(screen::cellAddress(80, 25), platform::videoMemory() + 1999);
    EXPECT_EQ(screen::cellAddress(1, 2), platform::videoMemory() + 80);
}

TEST_F(Cursor, PlaceAndReadBack) {
    screen::setCursorPosition(1, 1);
    screen::CursorInfo cursor = screen::readCursor();
    EXPECT_EQ(cursor.column, 1);
    EXPECT_EQ(cursor.row, 1);

    screen::placeCursor(80, 25);
    EXPECT_EQ(platform::video().cursorColumn, 79);
    EXPECT_EQ(platform::video().cursorRow, 24);
    cursor = screen::readCursor();
    EXPECT_EQ(cursor.column, 80);
    EXPECT_EQ(cursor.row, 25);

    // Outside the console's window the console's placement does nothing.
    screen::placeCursor(81, 3);
    screen::placeCursor(0, 3);
    screen::placeCursor(5, screen::screenRows() + 1);
    // The last accepted place, (80, 25), must still stand after the three refused ones.
    EXPECT_EQ(screen::readCursor().column, 80);
    EXPECT_EQ(screen::readCursor().row, 25);
}

TEST_F(Cursor, ShapesAndHiding) {
    screen::setCursorShape(0, 7);
    EXPECT_EQ(platform::video().cursorStart, 0);
    EXPECT_EQ(platform::video().cursorEnd, 7);

    // The shape (0, 0) hides the cursor by setting its start to 0x20. Its low 4 bits are 0, so
    // reading it back gives the same pair that hides it.
    screen::setCursorShape(0, 0);
    EXPECT_EQ(platform::video().cursorStart, 0x20);
    EXPECT_EQ(platform::video().cursorEnd, 0);
    screen::CursorInfo hidden = screen::readCursor();
    EXPECT_EQ(hidden.firstLine, 0); // read back as (0, 0): putting it back hides it again
    EXPECT_EQ(hidden.lastLine, 0);

    // 0x26 is read back as 6 and 0x17 as 7.
    platform::setCursorShape(0x26, 0x17); // only the low 4 bits are read back
    EXPECT_EQ(screen::readCursor().firstLine, 6);
    EXPECT_EQ(screen::readCursor().lastLine, 7);
}

TEST_F(Cursor, ShapesByAdapter) {
    struct Case {
        std::uint8_t mode;
        void (*shape)();
        const char* name;
        std::uint8_t start, end;
    };
    const Case cases[] = {
        {3, screen::cursorHalf, "half", 4, 7},    {3, screen::cursorNormal, "normal", 6, 7},
        {3, screen::cursorHidden, "hidden", 0x20, 0},
        {7, screen::cursorHalf, "half", 8, 13},   {7, screen::cursorNormal, "normal", 12, 13},
        {7, screen::cursorHidden, "hidden", 0x20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << ", " << c.name);
        platform::video().mode = c.mode;
        // The shape functions follow the detected adapter, so the new mode must be detected before
        // the shape is set.
        screen::detectScreen();
        c.shape();
        EXPECT_EQ(platform::video().cursorStart, c.start);
        EXPECT_EQ(platform::video().cursorEnd, c.end);
    }
}

TEST_F(Cursor, WholeScreenOutAndBack) {
    // Multiplying by 37, an odd number, keeps all 2000 values different even after they wrap at
    // 65536, so a shifted or repeated cell is noticed.
    for (int i = 0; i < 2000; ++i) platform::videoMemory()[i] = std::uint16_t(i * 37 + 1);
    std::vector<std::uint16_t> saved(2000, 0);
    screen::copyFromScreen(screen::cellAddress(1, 1), saved.data(), 2000);
    // Wiping the screen between the copies proves that the pattern comes back from the buffer.
    fillVideo(' ', 0x07);
    screen::copyToScreen(saved.data(), screen::cellAddress(1, 1), 2000);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(platform::videoMemory()[i], std::uint16_t(i * 37 + 1)) << "cell " << i;
    }
}

TEST_F(Cursor, CopyOfNoCells) {
    fillVideo('.', 0x07);
    std::vector<std::uint16_t> buffer(4, 0x1234);
    screen::copyFromScreen(screen::cellAddress(1, 1), buffer.data(), 0);
    EXPECT_EQ(buffer, std::vector<std::uint16_t>(4, 0x1234));
    screen::copyToScreen(buffer.data(), screen::cellAddress(1, 1), 0);
    EXPECT_EQ(charAt(1, 1), '.');
}

TEST_F(Cursor, CopiesStopAtTheEndOfVideoMemory) {
    platform::VideoState& video = platform::video();
    const int rows = video.rows;
    const int last = platform::maxScreenRows;
    std::vector<std::uint16_t> buffer(200, 0x0741);
    // Only 80 cells are left from the start of the last row, so the other 120 must be dropped.
    screen::copyToScreen(buffer.data(), screen::cellAddress(1, last), 200);
    EXPECT_EQ(textAt(1, last, 80), std::string(80, 'A'));
    // The row count must survive the copy that was too long.
    EXPECT_EQ(video.rows, rows);

    std::vector<std::uint16_t> out(200, 0);
    // Columns 71 to 80 are the last ten cells, so they fill out[0] to out[9]. They hold the 'A'
    // cells written by the copy above.
    screen::copyFromScreen(screen::cellAddress(71, last), out.data(), 200);
    EXPECT_EQ(out[9], 0x0741);
    EXPECT_EQ(out[10], 0); // nothing read past the last cell
}

} // namespace
