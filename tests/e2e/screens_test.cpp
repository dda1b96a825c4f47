// The title screen and the end of a run in a real terminal (tmux, 80 x 25).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "start_scene.h"
#include "support/tmux.h"

namespace {

using start::report;
using start::Scene;

struct Terminal : testing::Test {
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    }
};

// Counts bytes, not characters: 16 blanks and a three-byte frame character are cut off with 16 + 3
// = 19. The length check is needed because substr throws when the start lies past the end; a short
// row gives an empty string and a failed expectation instead.
std::string after(const std::string& row, std::size_t bytes) {
    return row.size() > bytes ? row.substr(bytes) : "";
}

TEST_F(Terminal, TitleScreenInItsPlacesAndColoursThenTheTerminalGivenBack) {
    Scene scene;
    scene.writeConfig(scene.validLines());
    writeFile(scene.start / "notes.txt", std::string(3000, 'x'));
    TempDir status;
    // The pause after the start-up report lines, 1500 ms, made long enough to look.
    std::string command = "PAKPOST=" + shellQuote(scene.config.string()) +
                          " PAKPOST_DELAY_SCALE=4 " + shellQuote(buildPath("pakpost")) +
                          " notes.txt";
    TmuxTerminal t(scene.start.string(), command, status.path);
    // This is the lowest line checked before the exit, so once it shows, the rows above it can be
    // read in one go while the pause holds the screen.
    ASSERT_TRUE(t.waitFor("Batch run active...")) << t.screen();
    std::vector<std::string> rows = t.rows();
    const std::string margin(16, ' ');
    const std::string side = "\u2502"; // three bytes
    EXPECT_TRUE(rows[3].starts_with(margin + "\u2552\u2550\u2550")) << rows[3];
    EXPECT_TRUE(rows[3].ends_with("\u2550\u2555")) << rows[3];
    EXPECT_TRUE(rows[13].starts_with(margin + "\u2558\u2550")) << rows[13];
    EXPECT_TRUE(after(rows[5], 16 + 3).starts_with(" \u2588\u2580\u2580\u2580\u2588 ")) << rows[5];
    EXPECT_TRUE(after(rows[9], 16 + 3).starts_with(std::string(20, ' ') + "v2.35")) << rows[9];
    EXPECT_TRUE(after(rows[11], 16 + 3).starts_with(std::string(10, ' ') + "KOBALT SOFT"))
        << rows[11];
    // Only the label is compared, as the figures after it depend on the machine.
    EXPECT_TRUE(rows[17].starts_with(report("Memory     : "))) << t.screen();
    EXPECT_TRUE(rows[18].starts_with(report("DiskSpace  : "))) << t.screen();
    EXPECT_EQ(rows[19], scene.readingLine());
    EXPECT_EQ(rows[20], report("Batch run active..."));

    std::string colours = t.screenWithColours();
    EXPECT_NE(colours.find("\x1B[30m\x1B[44m\u2552"), std::string::npos) << "black frame on blue";
    EXPECT_NE(colours.find("\x1B[96m\u2588\u2580"), std::string::npos) << "light cyan logo";
    EXPECT_NE(colours.find("\x1B[37mv2.35"), std::string::npos) << "light grey version";
    EXPECT_NE(colours.find("\x1B[97mKOBALT SOFT"), std::string::npos) << "white maker tag";

    ASSERT_EQ(t.waitForExit(30), 0) << t.screen();
    std::string stty = t.sttyAfterExit();
    EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
    EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
    rows = t.rows();
    // Walks up from 24, the last of 25 rows, to the lowest row with text. It stops at 0, so the
    // index can't go negative.
    int lastText = 24;
    while (lastText > 0 && rows[std::size_t(lastText)].empty())
        --lastText;
    EXPECT_TRUE(rows[std::size_t(lastText)].starts_with("\u255A\u2550")) << t.screen();
    std::string cursor = t.cursor();
    // The cursor reads as column,row: for 0,22 the part after the comma gives row 22. It must be
    // below the last text and in column 0, so that what is printed next starts on a line of its
    // own.
    int cursorRow = std::stoi(cursor.substr(cursor.find(',') + 1));
    EXPECT_GT(cursorRow, lastText) << cursor << "\n" << t.screen();
    EXPECT_EQ(cursor.substr(0, 2), "0,") << cursor;
}

} // namespace
