// The terminal on a real pseudo-terminal: set up, drawn on, given to a child and given
// back on every way out, signals included.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "pty_session.h"
#include "support/temp_dir.h"

namespace {

// Runs the probe program on a pseudo-terminal and checks the terminal modes and the bytes written,
// both while it runs and after it ended. Each test waits for a text that shows the probe is ready,
// then sends keys or a signal, and calls finish before it looks at the final modes or the recorded
// keys.
std::string probe() { return std::string(PAKPOST_BUILD_DIR) + "/tests/platform/platform_terminal_probe"; }

// Both flags are required, so a terminal given back with only one of them set counts as not given
// back.
bool canonicalWithEcho(const termios& t) { return (t.c_lflag & ICANON) && (t.c_lflag & ECHO); }

std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Terminal, RawWhileRunningAndGivenBackAtTheEnd) {
    PtySession pty(probe(), {"wait"});
    ASSERT_TRUE(pty.waitFor("ready")) << pty.output;
    termios running = pty.modes();
    EXPECT_FALSE(running.c_lflag & ICANON);
    EXPECT_FALSE(running.c_lflag & ECHO);
    // Signal keys stay enabled in raw mode; that is how Ctrl-C still becomes SIGINT.
    EXPECT_TRUE(running.c_lflag & ISIG);
    EXPECT_NE(pty.output.find("\x1b[?1003h\x1b[?1006h"), std::string::npos);
    // Drawn in the normal screen, box drawing as UTF-8, white on blue.
    EXPECT_EQ(pty.output.find("\x1b[?1049h"), std::string::npos);
    EXPECT_NE(pty.output.find("\xE2\x95\x94"), std::string::npos);
    EXPECT_NE(pty.output.find("97;44m"), std::string::npos);

    pty.type("q");
    int status = pty.finish();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_TRUE(canonicalWithEcho(pty.modes()));
    // Cutting at the last "ready" leaves out the drawing, so the matches below come from the way
    // out.
    std::string tail = pty.output.substr(pty.output.rfind("ready"));
    EXPECT_NE(tail.find("\x1b[?1003l"), std::string::npos) << tail;
    // The last text is on row 9: the cursor goes to row 10, visible.
    EXPECT_NE(tail.find("\x1b[10H\x1b[?25h"), std::string::npos) << tail;
}

TEST(Terminal, EveryFatalSignalGivesTheTerminalBack) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        PtySession pty(probe(), {"wait"});
        ASSERT_TRUE(pty.waitFor("ready")) << "signal " << signal;
        ASSERT_FALSE(canonicalWithEcho(pty.modes()));
        kill(pty.pid, signal);
        int status = pty.finish();
        // The probe has to die of the signal itself, after restoring the terminal, so that its
        // parent sees the true cause; an ordinary exit fails here.
        ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal << " status " << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_TRUE(canonicalWithEcho(pty.modes())) << "signal " << signal;
        std::string tail = pty.output.substr(pty.output.rfind("ready"));
        EXPECT_NE(tail.find("\x1b[?1000l"), std::string::npos) << "signal " << signal;
        EXPECT_NE(tail.find("\x1b[?25h"), std::string::npos) << "signal " << signal;
    }
}

TEST(Terminal, CtrlCInterruptsAndGivesTheTerminalBack) {
    PtySession pty(probe(), {"wait"});
    ASSERT_TRUE(pty.waitFor("ready"));
    // Unlike a direct kill, this byte passes through the terminal, which turns it into the signal.
    pty.type("\x03");
    int status = pty.finish();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_TRUE(canonicalWithEcho(pty.modes()));
}

TEST(Terminal, KeysAsTypedOnATerminal) {
    TempDir dir;
    PtySession pty(probe(), {"keys", (dir / "keys.txt").string()});
    ASSERT_TRUE(pty.waitFor("keys"));
    pty.type("\x1b");             // Esc alone, then a pause
    // The pause separates the lone Esc from the next byte, so it is reported as key 27 and not
    // taken as the start of a sequence.
    usleep(200 * 1000);
    pty.type("x");
    pty.type("\x1b[A");           // a sequence arrives in one piece
    pty.type("\x1bOP\xC3\xA9\x7f\r");
    pty.type("q");
    int status = pty.finish();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    // After the mouse line come Esc 27 and x 120. The up arrow is 0 and 72, F1 is 0 and 59, é is
    // 130 in CP437, the byte 0x7F arrives as backspace 8, then Enter 13 and q 113.
    EXPECT_EQ(fileText(dir / "keys.txt"), "mouse 1\n27\n120\n0\n72\n0\n59\n130\n8\n13\n113\n");
}

TEST(Terminal, NoMouseWhenTheUserSaysSo) {
    TempDir dir;
    PtySession pty(probe(), {"keys", (dir / "keys.txt").string()}, {"PAKPOST_MOUSE=0"});
    ASSERT_TRUE(pty.waitFor("keys"));
    pty.type("q");
    pty.finish();
    EXPECT_EQ(fileText(dir / "keys.txt"), "mouse 0\n113\n");
    // Reporting must not be switched on at all, even though the probe asks for mouse tracking.
    EXPECT_EQ(pty.output.find("\x1b[?1003h"), std::string::npos);
}

TEST(Terminal, AChildGetsTheTerminalInItsNormalModes) {
    TempDir dir;
    // The child writes its file by a relative name, so the probe is started in the temporary
    // directory.
    PtySession pty(probe(), {"child"}, {}, dir.str());
    // This text is drawn after the terminal was taken back, so by then the child's file is
    // complete.
    ASSERT_TRUE(pty.waitFor("child ok")) << pty.output;
    std::string stty = fileText(dir / "probe-child-stty.txt");
    // stty marks a mode that is off with a minus, so the leading space keeps "-icanon" from
    // matching.
    EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
    EXPECT_NE(stty.find(" echo"), std::string::npos) << stty;
    EXPECT_FALSE(canonicalWithEcho(pty.modes()));   // and raw again afterwards
    // Taken back: cleared and drawn in full once more.
    std::size_t second = pty.output.find("\x1b[2J", pty.output.find("\x1b[2J") + 1);
    ASSERT_NE(second, std::string::npos);
    // Searching from the second clear keeps the first drawing of the box from satisfying this.
    EXPECT_NE(pty.output.find("\xE2\x95\x94", second), std::string::npos);
    pty.type("q");
    pty.finish();
    EXPECT_TRUE(canonicalWithEcho(pty.modes()));
}

} // namespace
