// Without a terminal the screen becomes a transcript on standard output.
#include <gtest/gtest.h>

#include "platform/terminal/glyphs.h"
#include "platform/terminal/screen_text.h"
#include "platform/terminal/video.h"
#include "support/run_program.h"

using namespace platform;

TEST(Transcript, ShowsInOrderWhatLeftTheScreenAndWhatStayed) {
    ProgramSpec spec;
    spec.program = buildPath("tests/platform/platform_terminal_probe");
    spec.args = {"transcript"};
    ProgramRun run = runProgram(spec);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string expected = "first\n";
    for (int i = 1; i <= 30; ++i) expected += "line " + std::to_string(i) + "\n";
    expected += "X\n"
                "\xE2\x96\xA0 done\n"
                "\n"
                "\n"
                "box \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\n";
    EXPECT_EQ(run.output, expected);
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
}

// Lines typed into a pipe: echoed as a person would have seen them, the rest of a long
// line dropped from the value, and the end of the input reported. The delay is scaled
// to nothing, or this test would wait 100 seconds.
TEST(Transcript, LinesReadFromAPipe) {
    ProgramSpec spec;
    spec.program = buildPath("tests/platform/platform_terminal_probe");
    spec.args = {"lines"};
    spec.env = {"PAKPOST_DELAY_SCALE=0"};
    spec.input = "hello\r\nthis line is long\ncaf\xC3\xA9\n\nlast";
    ProgramRun run = runProgram(spec);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output,
              "hello\n"
              "got [hello]\n"
              "this line is long\n"
              "got [this line ]\n"
              "caf\xC3\xA9\n"
              "got [caf\xC3\xA9]\n"
              "\n"
              "got []\n"
              "last\n"
              "got [last]\n"
              "end\n");
}

TEST(Transcript, RowTextDropsTrailingBlanksAndShowsPictures) {
    std::uint16_t row[screenColumns];
    for (std::uint16_t& c : row) c = 0x0720;
    EXPECT_FALSE(rowHoldsText(row));
    EXPECT_EQ(rowAsText(row, utf8Glyphs()), "");
    row[0] = 0x0700 | 0x11;        // a left-pointing triangle
    row[1] = 0x1F00;               // character 0 shows as a blank
    row[2] = 0x07FA;               // a middle dot
    row[79] = 0x07FF;              // 255 is a blank too
    EXPECT_TRUE(rowHoldsText(row));
    EXPECT_EQ(rowAsText(row, utf8Glyphs()), "\xE2\x97\x84 \xC2\xB7");

    std::uint16_t screen[3 * screenColumns];
    for (std::uint16_t& c : screen) c = 0x1720;
    EXPECT_EQ(rowsHoldingText(screen, 3), 0);
    screen[screenColumns + 5] = 0x0741;
    EXPECT_EQ(rowsHoldingText(screen, 3), 2);
}
