/*
 * Calls the text, logo and screen functions and compares what they return or draw with fixed
 * expectations. The text and logo tests need only return values; the drawing tests use the Screens
 * fixture, which starts the platform and clears the screen first. What was drawn is read back from
 * video memory, characters and colours apart, through small helpers that count from 1. Cursor
 * position and current text attribute are checked too, since they outlast a drawing call.
 */
#include "dialogue/screens.h"

#include <gtest/gtest.h>

#include <string>

#include "dialogue/logos.h"
#include "job/settings.h"
#include "platform/terminal/console.h"
#include "platform/terminal/internal/test_hooks.h"
#include "platform/terminal/video.h"
#include "support/platform_start.h"

namespace {

// Column and row count from 1, as for gotoXY: (1, 1) is index 0 and (3, 2) is index screenColumns
// + 2. The character is in the low byte, the attribute in the high byte. Nothing checks the range.
std::uint16_t cell(int column, int row) {
    return platform::videoMemory()[(row - 1) * platform::screenColumns + column - 1];
}
char characterAt(int column, int row) { return char(cell(column, row) & 0xFF); }
// Background times 16 plus foreground: 0x1B is colour 11 on colour 1.
int attributeAt(int column, int row) { return cell(column, row) >> 8; }

std::string textAt(int column, int row, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text += characterAt(column + int(i), row);
    return text;
}

TEST(ReportTexts, MemoryAndDiskFigures) {
    // Whole kilobytes, rounded down, right-aligned in 7 columns: 655360 / 1024 = 640, while 1023
    // bytes give 0.
    EXPECT_EQ(memoryText(655360), "    640");
    EXPECT_EQ(memoryText(1023), "      0");
    struct Case {
        std::int32_t bytes;
        std::string text;
    };
    // The digits after the dot are the kilobytes left over, not a decimal fraction: 1048575 bytes
    // are 0 MB and 1023 KB, hence 0.1023, and 45 KB and 450 KB stay distinct as .45 and .450.
    const Case cases[] = {
        {1048575, " 0.1023"},
        {1048576, "    1.0"},
        {123 * 1048576 + 45 * 1024, " 123.45"},
        {123 * 1048576 + 450 * 1024, "123.450"},
        {-1, "    0.0"}, // an unreadable drive
        {0, "    0.0"},
        {99, "    0.0"},
        {2147483647, "2047.1023"}, // wider than its 7 columns: nothing is cut
    };
    for (const Case& c : cases)
        EXPECT_EQ(diskSpaceText(c.bytes), c.text) << c.bytes;
}

TEST(ReportTexts, ElapsedTime) {
    struct Case {
        std::int32_t start, end;
        std::string text;
    };
    // An end before the start counts as the next day: 10 - 86390 + 86400 = 20 seconds. Equal times
    // give zero, not a whole day.
    const Case cases[] = {
        {0, 59, "00:00:59"},        {100, 3700, "01:00:00"}, {0, 3723, "01:02:03"},
        {43200, 43200, "00:00:00"}, {86390, 10, "00:00:20"}, // past midnight
        {0, 86399, "23:59:59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(elapsedText(c.start, c.end), c.text) << c.start << " " << c.end;
}

TEST(Logos, SizesAndCharacters) {
    const std::size_t titleWidths[] = {41, 41, 41};
    const std::size_t endWidths[] = {58, 56, 56};
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(titleLogoRow(row).size(), titleWidths[row - 1]) << row;
        EXPECT_EQ(endLogoRow(row).size(), endWidths[row - 1]) << row;
        // Only the space and the CP437 full, left half, right half and upper half blocks may
        // occur.
        for (char c : titleLogoRow(row) + endLogoRow(row))
            EXPECT_NE(std::string(" \xDB\xDD\xDE\xDF").find(c), std::string::npos)
                << row << ": " << int(c);
    }
}

struct Screens : testing::Test {
    void SetUp() override {
        startPlatformForTests();
        platform::textColor(7);
        platform::textBackground(0);
        platform::clrScr();
    }
};

TEST_F(Screens, BoxFramesAndFill) {
    // Corners (3, 2) and (10, 5), colour 0 on 1, hence 0x10; the last argument picks the frame,
    // here double lines and below, with 3, double horizontals with single verticals.
    printBox(3, 2, 10, 5, 0, 1, 2);
    EXPECT_EQ(textAt(3, 2, 8), "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
    EXPECT_EQ(textAt(3, 3, 8), "\xBA      \xBA");
    EXPECT_EQ(textAt(3, 4, 8), "\xBA      \xBA");
    EXPECT_EQ(textAt(3, 5, 8), "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
    EXPECT_EQ(attributeAt(3, 2), 0x10);
    EXPECT_EQ(attributeAt(6, 4), 0x10);
    EXPECT_EQ(characterAt(11, 3), ' ');
    EXPECT_EQ(attributeAt(11, 3), 0x07);
    EXPECT_EQ(platform::textAttr(), platform::startupAttribute());

    printBox(1, 10, 4, 12, 15, 3, 3);
    EXPECT_EQ(textAt(1, 10, 4), "\xD5\xCD\xCD\xB8");
    EXPECT_EQ(textAt(1, 11, 4), "\xB3  \xB3");
    EXPECT_EQ(textAt(1, 12, 4), "\xD4\xCD\xCD\xBE");
    EXPECT_EQ(attributeAt(1, 12), 0x3F);
}

TEST_F(Screens, TitleScreenPlaces) {
    showTitleScreen();
    EXPECT_EQ(characterAt(17, 4), '\xD5');
    EXPECT_EQ(characterAt(63, 4), '\xB8');
    EXPECT_EQ(characterAt(17, 14), '\xD4');
    EXPECT_EQ(characterAt(63, 14), '\xBE');
    EXPECT_EQ(attributeAt(17, 4), 0x10);
    EXPECT_EQ(attributeAt(40, 9), 0x10);
    EXPECT_EQ(characterAt(64, 4), ' ');
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(textAt(19, 5 + row, 41), titleLogoRow(row)) << row;
        EXPECT_EQ(attributeAt(19, 5 + row), 0x1B) << row;
    }
    EXPECT_EQ(textAt(38, 10, 5), "v2.35");
    EXPECT_EQ(attributeAt(38, 10), 0x17);
    EXPECT_EQ(textAt(28, 12, 11), "KOBALT SOFT");
    EXPECT_EQ(attributeAt(28, 12), 0x1F);
    EXPECT_EQ(platform::textAttr(), 0x07);
}

void expectEndScreenBelow(int endLine) {
    // The box takes rows r to r + 8 and the cursor ends at r + 11: for endLine 5 that is rows 6 to
    // 14 and row 17. The eight columns between the brackets are not compared.
    int r = endLine + 1;
    EXPECT_EQ(textAt(1, endLine, 14), "\xFE The End... [");
    EXPECT_EQ(characterAt(23, endLine), ']');
    EXPECT_EQ(textAt(1, r, 2), "\xC9\xCD");
    EXPECT_EQ(characterAt(79, r + 8), '\xBC');
    EXPECT_EQ(attributeAt(1, r), 0x10);
    EXPECT_EQ(textAt(30, r + 1, 21), "This is was again a :");
    EXPECT_EQ(attributeAt(30, r + 1), 0x1F);
    for (int line = 1; line <= 3; ++line) {
        EXPECT_EQ(textAt(10, r + 2 + line, endLogoRow(line).size()), endLogoRow(line)) << line;
        EXPECT_EQ(attributeAt(10, r + 2 + line), 0x1B);
    }
    EXPECT_EQ(textAt(37, r + 7, 7), "Product");
    EXPECT_EQ(platform::whereX(), 1);
    EXPECT_EQ(platform::whereY(), r + 11);
}

TEST_F(Screens, EndScreenBelowTheEndLine) {
    startTime() = secondsSinceMidnight();
    platform::gotoXY(1, 4);
    platform::write("before");
    platform::gotoXY(1, 5);
    showEndScreen();
    expectEndScreenBelow(5);
    EXPECT_EQ(textAt(1, 4, 6), "before");
}

TEST_F(Screens, EndScreenNearTheBottomScrollsToFit) {
    int rows = platform::videoRows();
    platform::gotoXY(1, rows - 1);
    platform::write("before");
    platform::gotoXY(1, rows);
    showEndScreen();
    // The cursor must end 12 rows below the end line, and that is the last row here. On 25 rows
    // the end line moves from 25 to 13, and "before" from 24 to 12.
    int endLine = rows - 11 - 1;
    expectEndScreenBelow(endLine);
    EXPECT_EQ(textAt(1, endLine - 1, 6), "before");
}

} // namespace
