// The merging row of a job of several parts, read back from video memory.
#include "job/merge_row.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/console.h"
#include "support/platform_start.h"
#include "video_rows.h"

namespace {

// Takes one row object through a job of two parts: remembered at the cursor, given a part name,
// its spinner opened, turned and at last closed. Each step is read back from video row 5, and the
// same object is passed to every call, so the order of the calls matters.
TEST(MergeRow, ShowsThePartAndASpinnerThatTurnsWithEveryLine) {
    startPlatformForTests();
    platform::clrScr();
    platform::gotoXY(1, 5);
    platform::writeLine("the text of the previous part, longer than the merging row itself");
    platform::writeLine();
    platform::writeLine("below");
    platform::gotoXY(1, 5);
    MergeRow row = rememberMergeRow();
    showMerging(row, "FILE.P0A");
    EXPECT_EQ(videoRow(5), "\xFE Merging : FILE.P0A");
    EXPECT_EQ(videoRow(6), "below") << "the rows below move up";
    openSpinner(row);
    EXPECT_EQ(videoRow(5), "\xFE Merging : FILE.P0A" + std::string(9, ' ') + "[ ]");
    // Each of the four characters stays for two turns, so eight turns go full circle and the ninth
    // and tenth show the first one again.
    const char turns[] = "\xB3\xB3\\\\\xC4\xC4//\xB3\xB3";
    for (int i = 0; turns[i]; ++i) {
        turnSpinner(row);
        EXPECT_EQ(videoRow(5).substr(29), std::string("[") + turns[i] + "]") << "turn " << i + 1;
    }
    showMerging(row, "FILE.P0B");
    openSpinner(row);
    turnSpinner(row);
    EXPECT_EQ(videoRow(5).substr(29), "[\xB3]") << "every part starts at the first character";
    closeMergeRow(row);
    EXPECT_EQ(videoRow(5), "");
    EXPECT_EQ(platform::whereX(), 1);
    EXPECT_EQ(platform::whereY(), 6);
}
} // namespace
