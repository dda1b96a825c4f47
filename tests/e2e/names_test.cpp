// Every way of naming a file in an interactive run, in a real terminal: the file menu's
// boxes, the file prompt and the output filename prompt reach exactly the file named, or
// refuse; nothing is cut. And what the prompts show back is what will be used.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "batch_support.h"
#include "terminal_scene.h"

namespace {

using namespace batch;

struct Scene : TerminalScene {
    Scene() : TerminalScene(randomBytes(12000), "%N %P/%A") {}
};

// A directory below base whose DOS path has exactly dosLength characters: names of at
// most 8 lower-case letters, so that each DOS name is as long as its host name.
fs::path directoryOfDosLength(const fs::path& base, std::size_t dosLength) {
    fs::path dir = base;
    while (dosPath(dir).size() < dosLength) {
        std::size_t left = dosLength - dosPath(dir).size() - 1; // a "\" before each name
        std::size_t size = std::min<std::size_t>(8, left);
        if (left > 8 && left - 8 < 2) size = left - 2; // room for one more "\" and a letter
        dir /= std::string(size, 'd');
    }
    fs::create_directories(dir);
    return dir;
}

void answerTheRest(TmuxTerminal& t, int count) {
    for (int i = 0; i < count; ++i)
        t.keys("Enter");
}

// The settle time for a key the program takes without a visible answer.
void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }

class Names : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    }
};

// A name typed in the menu's file-name box whose full path would pass the 80 characters
// of the menu's result is refused with a tone, as the same file is in the list; cut, it
// named LONGN beside it.
TEST_F(Names, TheFileNameBoxRefusesANameThatWouldBeCut) {
    Scene scene;
    fs::path dir = directoryOfDosLength(scene.root / "d", 74);
    ASSERT_EQ(dosPath(dir).size(), 74u) << dosPath(dir);
    writeFile(dir / "longname.txt", randomBytes(3000, 1));
    writeFile(dir / "longn", randomBytes(3000, 2));
    TmuxTerminal t(dir.string(), scene.command(), scene.status);
    fs::path raw = scene.status / "raw.txt";
    t.recordOutput(raw);
    ASSERT_TRUE(t.waitFor("File name [")) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("LONGNAME.TXT")) << t.screen();
    t.type("longname.txt");
    ASSERT_TRUE(t.waitFor("LONGNAME.TXT\u00b7")) << t.screen();
    t.keys("Enter");
    settle();
    EXPECT_NE(readFile(raw).find('\a'), std::string::npos) << "the refusal tone";
    EXPECT_EQ(t.screen().find("Destination callname"), std::string::npos) << t.screen();
    EXPECT_EQ(t.screen().find("[OK]"), std::string::npos) << t.screen();
    t.keys("Escape"); // still in the menu: Esc leaves it
    EXPECT_EQ(t.waitForExit(), 254) << t.screen();
    EXPECT_FALSE(fs::exists(dir / "PAKPOST.OUT"));
}

// The directory box holds the whole path of a deep directory: the field scrolls, and
// Enter lists that directory, not the one its first 53 characters name.
TEST_F(Names, TheDirectoryBoxKeepsAPathLongerThanItsField) {
    Scene scene;
    fs::path dir = directoryOfDosLength(scene.root / "d", 70);
    writeFile(dir / "deepfile.zip", randomBytes(3000, 3));
    TmuxTerminal t(scene.start.string(), scene.command(), scene.status);
    ASSERT_TRUE(t.waitFor("File name [")) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("FILE.ZIP")) << t.screen();
    t.keys("M-c");
    ASSERT_TRUE(t.waitFor("Directory of Files")) << t.screen();
    t.keys("M-d");
    t.type(dosPath(dir) + "\\*.*");
    settle();
    // The field shows the end of the path, where the cursor is.
    EXPECT_NE(t.screen().find("\\*.*\u00b7\u2551"), std::string::npos) << t.screen();
    EXPECT_EQ(t.screen().find("\u2551C:\\"), std::string::npos) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("DEEPFILE.ZIP")) << t.screen();
    t.keys("Escape");
    EXPECT_EQ(t.waitForExit(), 254) << t.screen();
}

// The output filename prompt takes a path of up to 255 characters whole (its echo runs on
// into the next row); cut at 40, it made another file.
TEST_F(Names, TheOutputFilenamePromptTakesTheWholeName) {
    Scene scene;
    fs::path out = scene.root / "o";
    fs::create_directories(out);
    fs::path name = out / "my_upload_for_the_bbs_tonight_and_the_rest_of_the_week.out";
    TmuxTerminal t(scene.start.string(), scene.command(), scene.status);
    ASSERT_TRUE(t.waitFor("File name [")) << t.screen();
    t.type("FILE.ZIP");
    answerTheRest(t, 3);
    ASSERT_TRUE(t.waitFor("Output filename")) << t.screen();
    t.type(name.string());
    t.keys("Enter");
    answerTheRest(t, 3);
    EXPECT_EQ(t.waitForExit(), 0) << t.screen();
    EXPECT_NE(readFile(name).find("FILE.ZIP 1/3"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
}

// A start directory too deep for the file menu: the menu refuses (the message and a
// tone), and the prompt asks again for the name the message says to type.
TEST_F(Names, ATooDeepStartDirectoryAsksForTheNameAgain) {
    Scene scene;
    fs::path dir = directoryOfDosLength(scene.root / "d", 90);
    writeFile(dir / "deep.zip", randomBytes(12000, 4));
    TmuxTerminal t(dir.string(), scene.command(), scene.status);
    fs::path raw = scene.status / "raw.txt";
    t.recordOutput(raw);
    ASSERT_TRUE(t.waitFor("File name [")) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("\u25a0 ERROR : path too deep for the file menu, type the file name"))
        << t.screen();
    settle();
    EXPECT_NE(readFile(raw).find('\a'), std::string::npos) << "the refusal tone";
    t.type("deep.zip");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("[OK]")) << t.screen();
    answerTheRest(t, 6);
    EXPECT_EQ(t.waitForExit(), 0) << t.screen();
    EXPECT_TRUE(holdsPartsOf(readFile(dir / "PAKPOST.OUT"), dir / "deep.zip"));
}

// Downloads and downloads2 are both DOWNLOAD. Started in the empty downloads2, the DOS
// path of the notes in Downloads still finds them: the start directory is taken for
// DOWNLOAD only where the rest of the path goes on from it.
TEST_F(Names, ADosPathThroughANamesakeOfTheStartDirectoryFindsItsFile) {
    Scene scene;
    fs::path x = scene.root / "x";
    writeFile(x / "Downloads" / "notes.txt", randomBytes(12000, 5));
    fs::create_directories(x / "downloads2");
    TmuxTerminal t((x / "downloads2").string(), scene.command(), scene.status);
    ASSERT_TRUE(t.waitFor("File name [")) << t.screen();
    t.type(dosPath(x) + "\\DOWNLOAD\\NOTES.TXT");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("[OK]")) << t.screen();
    answerTheRest(t, 6);
    EXPECT_EQ(t.waitForExit(), 0) << t.screen();
    EXPECT_TRUE(holdsPartsOf(readFile(x / "downloads2" / "PAKPOST.OUT"),
                             x / "Downloads" / "notes.txt"));
}

// Namesakes look alike in the list: the highlighted entry's host name stands on the
// frame's bottom edge while it is not its 8.3 name, cut with "..." to the box.
TEST_F(Names, TheMenuShowsTheHostNameOfTheHighlightedEntry) {
    Scene scene; // FILE.ZIP, whose host name is its 8.3 name
    writeFile(scene.start / "antenna_design_v2.zip", "2");
    writeFile(scene.start / "antenna_design_v3.zip", "3");
    const std::string longName = "a_very_long_name_for_a_file_that_goes_on_and_on_and_on_past_the_edge_of_the_box.txt";
    writeFile(scene.start / longName, "l");
    TmuxTerminal t(scene.start.string(), scene.command(), scene.status);
    ASSERT_TRUE(t.waitFor("File name [")) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("ANTENNA_.ZIP")) << t.screen();
    // "..", FILE.ZIP, A_VERY_L.TXT, ANTENNA_.ZIP, ANTENNA_.ZIP in the first row.
    const std::string plainEdge = "\u2559" + [] {
        std::string rule;
        for (int i = 0; i < 70; ++i) rule += "\u2500";
        return rule;
    }() + "\u255c";
    struct Step {
        const char* key;
        std::string edge;
    };
    const Step steps[] = {
        {"Right", plainEdge},
        {"Right", "\u2559\u2500" + longName.substr(0, 65) + "...\u2500\u255c"},
        {"Right", "\u2559\u2500antenna_design_v2.zip\u2500"},
        {"Right", "\u2559\u2500antenna_design_v3.zip\u2500"},
    };
    for (const Step& step : steps) {
        t.keys(step.key);
        EXPECT_TRUE(t.waitFor(step.edge, 3)) << step.edge << "\n" << t.screen();
    }
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("[OK]")) << t.screen();
    answerTheRest(t, 6);
    EXPECT_EQ(t.waitForExit(), 0) << t.screen();
    EXPECT_NE(readFile(scene.start / "PAKPOST.OUT").find("antenna_design_v3.zip"), std::string::npos);
}

// What a prompt writes back over the echo is the value used, and nothing of the echo
// stays beside it: calls without their blanks and cut to 6 characters, the one letter of
// the message type.
TEST_F(Names, TheEchoShowsTheValueThatWillBeUsed) {
    Scene scene;
    TmuxTerminal t(scene.start.string(), scene.command(), scene.status);
    ASSERT_TRUE(t.waitFor("File name [")) << t.screen();
    t.type("FILE.ZIP");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Destination callname")) << t.screen();
    t.type("pa 0abcx");
    t.keys("Enter");
    t.type("h bcdefgh");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Output filename")) << t.screen();
    std::string row = t.rows()[6];
    EXPECT_EQ(row.substr(row.find("] : ")), "] : PA0ABC @ hbcdef") << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Message-type")) << t.screen();
    t.type("px");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Description")) << t.screen();
    EXPECT_NE(t.screen().find("Message-type   [\u25c4\u2500\u2518 = B] : P\n"), std::string::npos)
        << t.screen();
    answerTheRest(t, 2);
    EXPECT_EQ(t.waitForExit(), 0) << t.screen();
    EXPECT_NE(readFile(scene.start / "PAKPOST.OUT").find("SP PA0ABC @ hbcdef < MYCALL\r\n"),
              std::string::npos);
}

} // namespace
