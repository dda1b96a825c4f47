// Interactive jobs in a real terminal: the seven prompts, the file selector behind the
// first one, and what the job leaves behind.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "terminal_scene.h"

namespace {

// Gives the same bytes on each call, so the part counts expected below stay fixed. As 7919 mod 256
// is 239, an odd number, the values start 0, 239, 222 and pass through all 256 before repeating.
std::string patternedBytes(int count) {
    std::string data;
    for (int i = 0; i < count; ++i)
        data += char((i * 7919) & 0xFF);
    return data;
}

// The expected texts rest on this size and subject template: 20000 bytes with %N %P/%A %S give
// FILE.ZIP 1/5 4 Kb as the first subject.
struct Scene : TerminalScene {
    Scene() : TerminalScene(patternedBytes(20000), "%N %P/%A %S", "# test configuration\r\n") {}
    // With the program's clock at a fixed moment.
    std::string command() const {
        return TerminalScene::command("PAKPOST_CLOCK='1995-03-05 09:05:00'");
    }
    std::string upload() const { return readFile(start / "PAKPOST.OUT"); }
};

// The blanks are part of the search: a mode that is off is printed as -icanon or -echo, which the
// leading blank keeps from matching, and the blank after echo rules out echoe and echok.
bool terminalIsNormal(const std::string& stty) {
    return stty.find(" icanon") != std::string::npos && stty.find(" echo ") != std::string::npos;
}

class Prompts : public ::testing::Test {
  protected:
    // A skip in SetUp keeps the test body from running. The PipedPrompts tests don't use this
    // fixture, so they run without tmux too.
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    }
};

TEST_F(Prompts, FileChosenInTheSelectorThenEveryDefault) {
    Scene scene;
    TmuxTerminal t(scene.start.string(), scene.command(), scene.status);
    ASSERT_TRUE(t.waitFor("File name [")) << t.screen();
    // Enter on the empty name field opens the selector.
    t.keys("Enter");
    // The selector in the short layout, framed in style 3, placed under the field.
    ASSERT_TRUE(t.waitFor("FILE.ZIP")) << t.screen();
    auto rows = t.rows();
    EXPECT_NE(rows[6].find("\u2553"), std::string::npos) << t.screen(); // ╓ at the top left
    // A letter switches the selector to typing a name and becomes its first character, so only
    // ILE.ZIP is typed afterwards.
    t.type("f");
    ASSERT_TRUE(t.waitFor("Enter filename (or Esc)")) << t.screen();
    EXPECT_NE(t.screen().find("F\u00b7\u00b7\u00b7"), std::string::npos) << t.screen();
    t.type("ILE.ZIP");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("[OK]")) << t.screen();
    EXPECT_NE(t.rows()[4].find("[OK]"), std::string::npos) << t.screen();
    // One Enter each for destination, home callname, output name, message type and description;
    // the split size is awaited separately.
    for (int i = 0; i < 5; ++i)
        t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Split size (bytes)")) << t.screen();
    t.keys("Enter");
    EXPECT_EQ(t.waitForExit(), 0) << t.screen();
    EXPECT_NE(t.screen().find("This is was again a :"), std::string::npos) << t.screen();
    std::string upload = scene.upload();
    EXPECT_NE(upload.find("SB USERS @ HOMBBS < MYCALL\r\nFILE.ZIP 1/5 4 Kb\r\n"),
              std::string::npos);
    EXPECT_NE(upload.find("FILE.ZIP 5/5 4 Kb\r\n"), std::string::npos);
    EXPECT_TRUE(terminalIsNormal(t.sttyAfterExit())) << t.sttyAfterExit();
}

TEST_F(Prompts, EntryPickedWithTheHighlight) {
    Scene scene;
    TmuxTerminal t(scene.start.string(), scene.command(), scene.status);
    ASSERT_TRUE(t.waitFor("File name ["));
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("FILE.ZIP")) << t.screen();
    t.keys("Right"); // from ".." to FILE.ZIP
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("[OK]")) << t.screen();
    EXPECT_NE(t.rows()[4].find("\\START\\FILE.ZIP"), std::string::npos) << t.screen();
    for (int i = 0; i < 6; ++i)
        t.keys("Enter");
    EXPECT_EQ(t.waitForExit(), 0) << t.screen();
    EXPECT_NE(scene.upload().find("FILE.ZIP 1/5"), std::string::npos);
}

// The spelling differs by field: the destination turns into capitals, while the file name and the
// home callname keep the small letters typed.
TEST_F(Prompts, TypedAnswersAreStoredAsTheyAreShown) {
    Scene scene;
    TmuxTerminal t(scene.start.string(), scene.command(), scene.status);
    ASSERT_TRUE(t.waitFor("File name ["));
    t.type("file.zip");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Destination callname")) << t.screen();
    t.type("pa0abc");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Homebbs callname")) << t.screen();
    t.type("pi8xyz");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Output filename")) << t.screen();
    // The destination row reads like a packet address.
    EXPECT_NE(t.rows()[6].find("PA0ABC @ pi8xyz"), std::string::npos) << t.screen();
    t.type("MY.OUT");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Message-type"));
    // The x has to be refused and the question asked again. Were it taken, the p would land in the
    // description and the send line would not begin with SP.
    t.type("x");
    t.keys("Enter");
    t.type("p");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Description")) << t.screen();
    t.type("%n part %P of %A");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Split size (bytes)")) << t.screen();
    t.type("499");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("waarde buiten bereik")) << t.screen();
    EXPECT_NE(t.rows()[20].find("\u25a0 ERROR : waarde buiten bereik"), std::string::npos)
        << t.screen();
    // No wait for the message here, as the one for 499 has the same words and could satisfy it.
    // That 36001 was refused shows only in the result, three parts from a split size of 10000.
    t.type("36001");
    t.keys("Enter");
    t.type("10000");
    t.keys("Enter");
    EXPECT_EQ(t.waitForExit(), 0) << t.screen();
    std::string upload = readFile(scene.start / "MY.OUT");
    EXPECT_NE(upload.find("SP PA0ABC @ pi8xyz < MYCALL\r\nfile.zip part 1 of 3\r\n"),
              std::string::npos)
        << upload.substr(0, 200);
}

TEST_F(Prompts, ExclamationMarkAbandonsAtEveryPrompt) {
    // How many answers come before the "!", with the label of the prompt that gets it.
    const std::pair<int, const char*> cases[] = {
        {0, "File name ["},        {1, "Destination callname"}, {2, "Homebbs callname"},
        {3, "Output filename"},    {4, "Message-type"},         {5, "Description"},
        {6, "Split size (bytes)"},
    };
    // A new scene for each prompt keeps files of one case out of the checks of the next. A failed
    // ASSERT ends the whole test, so the prompts after it are then not tried.
    for (auto [answers, label] : cases) {
        SCOPED_TRACE(label);
        Scene scene;
        TmuxTerminal t(scene.start.string(), scene.command(), scene.status);
        ASSERT_TRUE(t.waitFor("File name ["));
        // The name must be typed, since a bare Enter would open the selector. It is the first
        // answer, so the loop below starts at 1: for 3 answers it adds two Enters, which leads to
        // the output prompt.
        if (answers > 0) {
            t.type("FILE.ZIP");
            t.keys("Enter");
        }
        for (int i = 1; i < answers; ++i)
            t.keys("Enter");
        ASSERT_TRUE(t.waitFor(label)) << t.screen();
        t.type("!");
        t.keys("Enter");
        EXPECT_EQ(t.waitForExit(), 254) << t.screen();
        EXPECT_TRUE(t.waitFor("Programma afgebroken...")) << t.screen();
        EXPECT_FALSE(std::filesystem::exists(scene.start / "PAKPOST.OUT"));
        EXPECT_TRUE(std::filesystem::is_empty(scene.work));
        EXPECT_TRUE(terminalIsNormal(t.sttyAfterExit()));
    }
}

TEST_F(Prompts, EscapeInTheSelectorAbandonsTheJob) {
    Scene scene;
    TmuxTerminal t(scene.start.string(), scene.command(), scene.status);
    ASSERT_TRUE(t.waitFor("File name ["));
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("FILE.ZIP")) << t.screen();
    t.keys("Escape");
    EXPECT_EQ(t.waitForExit(), 254) << t.screen();
    EXPECT_FALSE(std::filesystem::exists(scene.start / "PAKPOST.OUT"));
}

TEST(PipedPrompts, AnswersFromAPipeDoTheSameJob) {
    Scene scene;
    // The last field is standard input: the first newline ends the name and the other six are
    // empty answers, one for each remaining prompt.
    ProgramSpec spec{buildPath("pakpost"), {}, scene.start.string(),
                     scene.environment(),  {}, "FILE.ZIP\n\n\n\n\n\n\n"};
    ProgramRun run = runProgram(spec);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(scene.upload().find("SB USERS @ HOMBBS < MYCALL\r\nFILE.ZIP 1/5 4 Kb\r\n"),
              std::string::npos);
}

// As typed at the line editor: no control character reaches a call or the subject.
TEST(PipedPrompts, ControlCharactersInAnswersAreLeftOut) {
    Scene scene;
    // AL, ESC, L becomes ALL, and the carriage return within the description is dropped without
    // ending the answer. A hex escape takes in every hex digit after it, so the letter following
    // one here must not be A to F.
    ProgramSpec spec{buildPath("pakpost"),
                     {},
                     scene.start.string(),
                     scene.environment(),
                     {},
                     "FILE.ZIP\nAL\x1bL\n\n\n\nX\x1aY\rZ\x7f\x01 %N\n\n"};
    ProgramRun run = runProgram(spec);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(scene.upload().find("SB ALL @ HOMBBS < MYCALL\r\nXYZ FILE.ZIP\r\n"),
              std::string::npos)
        << scene.upload().substr(0, 80);
}

TEST(PipedPrompts, InputEndingEarlyAbandonsTheJob) {
    // These give none, one, four and six of the seven answers. The last lacks only the split size,
    // so end of input must not count as an empty answer.
    for (const char* input : {"", "FILE.ZIP\n", "FILE.ZIP\n\n\n\n", "FILE.ZIP\n\n\n\n\n\n"}) {
        SCOPED_TRACE(input);
        Scene scene;
        ProgramSpec spec{buildPath("pakpost"), {}, scene.start.string(),
                         scene.environment(),  {}, input};
        ProgramRun run = runProgram(spec);
        EXPECT_EQ(run.exitCode, 254) << run.output;
        EXPECT_NE(run.output.find("Programma afgebroken..."), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(scene.start / "PAKPOST.OUT"));
    }
}

TEST(PipedPrompts, ANameThatIsNoFileIsRefused) {
    // A directory, a pattern that FILE.ZIP would fit, and a missing name. Input ends right after
    // the name, so exit code 1 instead of 254 shows that the refusal comes before another answer
    // is read.
    for (const char* name : {"work", "*.ZIP", "MISSING.ZIP"}) {
        SCOPED_TRACE(name);
        Scene scene;
        std::filesystem::create_directory(scene.start / "work");
        ProgramSpec spec{buildPath("pakpost"), {}, scene.start.string(),
                         scene.environment(),  {}, std::string(name) + "\n"};
        ProgramRun run = runProgram(spec);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("\u25a0 ERROR : file ddoesn't exist"), std::string::npos)
            << run.output;
    }
}

// A tap: a button's press and its release in one write, as a touchpad or a fast click
// sends them, and nothing after it.
void tap(TmuxTerminal& t, int button) {
    // The SGR mouse form: button, column and row, then M for the press or m for the release.
    // Column 41, row 13 counts from 1 and lies mid-screen.
    std::string code = std::to_string(button);
    t.type("\x1b[<" + code + ";41;13M\x1b[<" + code + ";41;13m");
}

TEST_F(Prompts, ATapIsAClick) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can't capture. An ASSERT that
        // fails inside one returns only from the lambda, and the loop still goes on to the tap.
        void (*before)(TmuxTerminal&); // from the opened selector up to the tap
        int button;                    // 0 left, 2 right
        const char* shown;             // what the click leads to
    };
    const Case cases[] = {
        {"the highlighted entry is opened", [](TmuxTerminal& t) { t.keys("Right"); }, 0,
         "\\START\\FILE.ZIP"},
        {"the typed name is taken",
         [](TmuxTerminal& t) {
             t.type("f");
             ASSERT_TRUE(t.waitFor("Enter filename (or Esc)")) << t.screen();
             t.type("ILE.ZIP");
         },
         0, "\\START\\FILE.ZIP"},
        {"the help panel is closed",
         [](TmuxTerminal& t) {
             t.keys("F1");
             ASSERT_TRUE(t.waitFor("press any key")) << t.screen();
         },
         0, nullptr},
        {"the selector is left", [](TmuxTerminal&) {}, 2, "Programma afgebroken..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        TmuxTerminal t(scene.start.string(), scene.command(), scene.status);
        ASSERT_TRUE(t.waitFor("File name ["));
        t.keys("Enter");
        ASSERT_TRUE(t.waitFor("FILE.ZIP")) << t.screen();
        c.before(t);
        tap(t, c.button);
        // A null here marks the case where text has to disappear, which waitFor can't express. The
        // poll looks up to 100 times, 50 ms apart, so it gives the panel about 5 seconds.
        if (c.shown) {
            EXPECT_TRUE(t.waitFor(c.shown)) << t.screen();
        } else {
            for (int i = 0; i < 100 && t.screen().find("press any key") != std::string::npos; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_EQ(t.screen().find("press any key"), std::string::npos) << t.screen();
        }
    }
}

} // namespace
