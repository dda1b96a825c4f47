// Interactive jobs on terminals that are not the usual one: one that cannot draw, one
// whose locale is not UTF-8, and one smaller than the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "batch_support.h"
#include "platform/pty_session.h"
#include "terminal_scene.h"

namespace {

struct Scene : TerminalScene {
    Scene() : TerminalScene(std::string(12000, 'z'), "%N %P/%A") {}
    bool uploadMade() const {
        return readFile(start / "PAKPOST.OUT").find("FILE.ZIP 1/3\r\n") != std::string::npos;
    }
};

bool pureAscii(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Without TERM, or with TERM=dumb, nothing is drawn: each question is printed before it is
// read, the answers are lines, and not one escape sequence is written.
TEST(TerminalThatCannotDraw, AsksLineByLineWithoutAnEscapeSequence) {
    for (const char* term : {"TERM=dumb", "TERM"}) { // "TERM" alone unsets it
        SCOPED_TRACE(term);
        Scene scene;
        std::vector<std::string> env = scene.environment();
        env.push_back(term);
        PtySession pty(buildPath("pakpost"), {}, env, scene.start.string());
        ASSERT_TRUE(pty.waitFor("File name [")) << pty.output;
        pty.type("FILE.ZIP\r");
        ASSERT_TRUE(pty.waitFor("Destination callname")) << pty.output;
        for (int i = 0; i < 6; ++i)
            pty.type("\r");
        int status = pty.finish(20000);
        ASSERT_TRUE(WIFEXITED(status)) << pty.output;
        EXPECT_EQ(WEXITSTATUS(status), 0) << pty.output;
        EXPECT_EQ(pty.output.find('\x1b'), std::string::npos) << pty.output;
        EXPECT_NE(pty.output.find("\u25A0 Creating : "), std::string::npos) << pty.output;
        EXPECT_TRUE(scene.uploadMade());
    }
}

// On a terminal that cannot draw, the file prompt opens no menu it cannot show: it says
// so and asks again. Cursor keys do not show. Every question, explanation and error is
// printed before the answer it waits for, and "[OK]" and the values written back follow.
TEST(TerminalThatCannotDraw, EveryQuestionAndErrorComesBeforeItsAnswer) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    Scene scene;
    // The program starts once the terminal's output is being recorded.
    // (tmux names the terminal of its panes itself: TERM is set on the command line.)
    TmuxTerminal t(scene.start.string(), "sleep 0.5; " + scene.command("TERM=dumb"), scene.status);
    std::filesystem::path raw = scene.status / "raw.txt";
    t.recordOutput(raw);
    ASSERT_TRUE(t.waitFor("File name [")) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("no file menu on this terminal")) << t.screen();
    t.keys("Down");
    t.type("FILE.ZIP");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Destination callname")) << t.screen();
    t.type("pa 0ab");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Homebbs callname")) << t.screen();
    t.type("hbx1");
    t.keys("Enter");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Personal (private mail)")) << t.screen();
    t.type("p");
    t.keys("Enter");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Split size")) << t.screen();
    t.type("499");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("waarde buiten bereik")) << t.screen();
    t.type("5000");
    t.keys("Enter");
    EXPECT_EQ(t.waitForExit(), 0) << t.screen();
    EXPECT_TRUE(scene.uploadMade());
    std::string written = readFile(raw);
    EXPECT_EQ(written.find('\x1b'), std::string::npos) << written;
    EXPECT_EQ(written.find("^["), std::string::npos) << written;
    EXPECT_TRUE(batch::inOrder(
        written, {"File name [", batch::report("ERROR : no file menu on this terminal, type the file name"),
                  "FILE.ZIP", "[OK]", "Destination callname", "pa 0ab", "Homebbs callname",
                  "PA0AB  @ hbx1", "Output filename", "Personal (private mail)",
                  "Message-type   [\u25c4\u2500\u2518 = B] : p", "Split size (bytes)", ": 499",
                  batch::report("ERROR : waarde buiten bereik"), ": 5000", "Creating"}));
}

// Output to a file or a pipe, input from a terminal: the questions and what is typed go
// to the terminal as they come, and the transcript goes whole to the output.
TEST(OutputNotATerminal, TheQuestionsAndTheEchoGoToTheTerminal) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    Scene scene;
    std::filesystem::path log = scene.status / "log.txt";
    TmuxTerminal t(scene.start.string(), scene.command() + " | cat > " + shellQuote(log.string()),
                   scene.status);
    ASSERT_TRUE(t.waitFor("File name [")) << t.screen();
    t.type("FILE.ZIP");
    ASSERT_TRUE(t.waitFor("FILE.ZIP")) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Destination callname")) << t.screen();
    t.type("pa0ab");
    ASSERT_TRUE(t.waitFor(": pa0ab")) << t.screen();
    for (int i = 0; i < 6; ++i)
        t.keys("Enter");
    EXPECT_EQ(t.waitForExit(), 0) << t.screen();
    EXPECT_TRUE(scene.uploadMade());
    EXPECT_TRUE(batch::inOrder(readFile(log), {"File name [", "FILE.ZIP", "[OK]",
                                               "PA0AB  @ HOMBBS", "Creating", "The End"}));
}

// The terminal reports the mouse only while the file menu reads it; at the plain prompts
// its own selection and paste work.
TEST(MouseReporting, IsOnOnlyInTheFileMenu) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    Scene scene;
    TmuxTerminal t(scene.start.string(), scene.command(), scene.status);
    auto reporting = [&] { return t.display("#{mouse_any_flag}") == "1\n"; };
    ASSERT_TRUE(t.waitFor("File name [")) << t.screen();
    EXPECT_FALSE(reporting());
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("FILE.ZIP")) << t.screen();
    EXPECT_TRUE(reporting());
    t.type("f"); // the file-name box and its line editor
    ASSERT_TRUE(t.waitFor("Enter filename (or Esc)")) << t.screen();
    EXPECT_TRUE(reporting());
    t.type("ile.zip");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Destination callname")) << t.screen();
    EXPECT_FALSE(reporting());
    for (int i = 0; i < 6; ++i)
        t.keys("Enter");
    EXPECT_EQ(t.waitForExit(), 0) << t.screen();
    EXPECT_TRUE(scene.uploadMade());
}

// In the C locale the screen is ASCII: the boxes and blocks as + - | = #.
TEST(LocaleNotUtf8, TheScreenAndTheTranscriptArePlainAscii) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    Scene scene;
    TmuxTerminal t(scene.start.string(), scene.command("LC_ALL=C"), scene.status);
    ASSERT_TRUE(t.waitFor("File name [<-+ = File Select Menu ]")) << t.screen();
    EXPECT_TRUE(pureAscii(t.screen())) << t.screen();
    t.keys("Enter"); // the file selector, framed
    ASSERT_TRUE(t.waitFor("FILE.ZIP")) << t.screen();
    EXPECT_TRUE(pureAscii(t.screen())) << t.screen();
    t.keys("Right");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Destination callname")) << t.screen();
    for (int i = 0; i < 6; ++i)
        t.keys("Enter");
    EXPECT_EQ(t.waitForExit(), 0) << t.screen();
    EXPECT_TRUE(t.waitFor("+=====")) << t.screen(); // the end screen's box
    EXPECT_TRUE(pureAscii(t.screen())) << t.screen();

    ProgramSpec spec;
    spec.program = buildPath("pakpost");
    spec.args = {"FILE.ZIP"};
    spec.directory = scene.start.string();
    spec.env = scene.environment();
    spec.env.push_back("LC_ALL=C");
    ProgramRun batch = runProgram(spec);
    EXPECT_EQ(batch.exitCode, 0) << batch.output;
    EXPECT_NE(batch.output.find("\n# Batch run active...\n"), std::string::npos) << batch.output;
    EXPECT_TRUE(pureAscii(batch.output)) << batch.output;
}

// A Latin-1 locale of the test's own, made with localedef in a scratch LOCPATH; empty
// when it cannot be made.
std::string latin1Locale(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    std::string command = "localedef -i en_US -f ISO-8859-1 " +
                          shellQuote((dir / "en_US.ISO-8859-1").string()) + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    return "LOCPATH=" + shellQuote(dir.string()) + " LC_ALL=en_US.ISO-8859-1";
}

// In a Latin-1 locale what is typed is Latin-1: the byte E9 is an e with an acute, which
// the upload file holds as CP437 82, not as the CP437 character E9.
TEST(LocaleNotUtf8, TypedLatin1IsTakenAsItsCharacters) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    Scene scene;
    std::string locale = latin1Locale(scene.root / "locales");
    if (locale.empty()) GTEST_SKIP() << "localedef cannot make a Latin-1 locale here";
    TmuxTerminal t(scene.start.string(), scene.command(locale), scene.status);
    ASSERT_TRUE(t.waitFor("File name [")) << t.screen();
    t.type("FILE.ZIP");
    for (int i = 0; i < 5; ++i)
        t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Description")) << t.screen();
    t.type("caf");
    t.keys("-H e9");
    t.type(" %P");
    t.keys("Enter");
    t.keys("Enter");
    EXPECT_EQ(t.waitForExit(), 0) << t.screen();
    std::string upload = readFile(scene.start / "PAKPOST.OUT");
    EXPECT_NE(upload.find("caf\x82 1\r\n"), std::string::npos) << upload.substr(0, 200);
}

// A terminal with fewer rows than the screen: the view follows the cursor, so the refused
// split size and the newest report lines can be read; at the end it says what it needs.
TEST(SmallTerminal, TheViewFollowsTheCursorAndTheSizeNeededIsNamed) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    for (int rows : {24, 20}) {
        SCOPED_TRACE(rows);
        Scene scene;
        TmuxTerminal t(scene.start.string(), scene.command(), scene.status, "xterm-256color", rows);
        ASSERT_TRUE(t.waitFor("File name [")) << t.screen();
        t.type("FILE.ZIP");
        t.keys("Enter");
        for (int i = 0; i < 5; ++i)
            t.keys("Enter");
        ASSERT_TRUE(t.waitFor("Split size (bytes)")) << t.screen();
        t.type("499");
        t.keys("Enter");
        EXPECT_TRUE(t.waitFor("\u25A0 ERROR : waarde buiten bereik")) << t.screen();
        t.type("5000");
        t.keys("Enter");
        EXPECT_EQ(t.waitForExit(), 0) << t.screen();
        std::string screen = t.screen();
        EXPECT_NE(screen.find("\u25A0 Creating : "), std::string::npos) << screen;
        EXPECT_NE(screen.find("PAKPOST needs a terminal of at least 80 x 25; this one is 80 x " +
                              std::to_string(rows)),
                  std::string::npos)
            << screen;
        EXPECT_TRUE(scene.uploadMade());
    }
}

// A job abandoned in the file menu, also after its zoom: the end lines are in view on a
// terminal with fewer rows, though the menu had moved the view down.
TEST(SmallTerminal, TheEndLinesOfAnAbandonedJobAreInView) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    struct Case {
        int rows;
        bool zoom;
    };
    for (const Case& c : {Case{20, false}, Case{24, true}}) {
        SCOPED_TRACE(c.rows);
        Scene scene;
        TmuxTerminal t(scene.start.string(), scene.command(), scene.status, "xterm-256color",
                       c.rows);
        ASSERT_TRUE(t.waitFor("File name [")) << t.screen();
        t.keys("Enter");
        ASSERT_TRUE(t.waitFor("FILE.ZIP")) << t.screen();
        if (c.zoom) t.keys("M-z");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        t.keys("Escape");
        EXPECT_EQ(t.waitForExit(), 254) << t.screen();
        std::string screen = t.screen();
        EXPECT_NE(screen.find("\u25A0 Programma afgebroken..."), std::string::npos) << screen;
        EXPECT_NE(screen.find("\u25A0 The End..."), std::string::npos) << screen;
    }
}

// Narrower than the screen: the view follows the highlight into the menu's fifth column.
TEST(SmallTerminal, ANarrowOneFollowsTheHighlightSideways) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    Scene scene;
    for (const char* name : {"A1.ZIP", "B2.ZIP", "C3.ZIP", "D4.ZIP"})
        writeFile(scene.start / name, "x");
    TmuxTerminal t(scene.start.string(), scene.command(), scene.status, "xterm-256color", 18, 60);
    ASSERT_TRUE(t.waitFor("File name [")) << t.screen();
    t.keys("Enter");
    // "..", A1.ZIP, B2.ZIP, C3.ZIP and, in the fifth column from screen column 62, D4.ZIP.
    ASSERT_TRUE(t.waitFor("C3.ZIP")) << t.screen();
    EXPECT_EQ(t.screen().find("D4.ZIP"), std::string::npos) << t.screen();
    t.keys("Right Right Right Right");
    EXPECT_TRUE(t.waitFor("D4.ZIP", 3)) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Destination callname")) << t.screen();
    t.type("!");
    t.keys("Enter");
    EXPECT_EQ(t.waitForExit(), 254) << t.screen();
    // The notice of the size is wrapped at blanks, the size kept whole.
    EXPECT_NE(t.screen().find("\n60 x 18, so it showed"), std::string::npos) << t.screen();
}

// The notice is for small terminals only.
TEST(SmallTerminal, AFullSizedOneHearsNothing) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    Scene scene;
    TmuxTerminal t(scene.start.string(), scene.command() + " FILE.ZIP", scene.status);
    EXPECT_EQ(t.waitForExit(), 0) << t.screen();
    EXPECT_EQ(t.screen().find("PAKPOST needs"), std::string::npos) << t.screen();
}

} // namespace
