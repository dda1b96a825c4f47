// Stops from outside in a real terminal: TSTP at a prompt gives the terminal back as the
// end of the program does, CONT takes it again and draws the screen anew.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "terminal_scene.h"

namespace {

// stty -a puts a minus before a mode that is off. The blank after "-echo" matters: without it
// "-echonl" or "-echoprt" would match too.
bool terminalIsRaw(const std::string& stty) {
    return stty.find("-icanon") != std::string::npos && stty.find("-echo ") != std::string::npos;
}

char processState(pid_t pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    // The state letter follows the program name in parentheses. The name may itself hold a
    // parenthesis, so the last one counts: "42 (pakpost) T 1" gives 'T', a stopped process.
    const std::size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

// Polls for about four seconds at most (200 times 20 ms), then reads the state once more for the
// result.
bool waitForState(pid_t pid, char state) {
    for (int i = 0; i < 200 && processState(pid) != state; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return processState(pid) == state;
}

TEST(Stops, TstpGivesTheTerminalBackAndContTakesItAgain) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    TerminalScene scene(std::string(20000, 'x'), "%N");
    const std::filesystem::path pidFile = scene.root / "pid";
    // BASHPID is the subshell's own process id, and exec keeps it through env to the program, so
    // the signals below reach the program and not a shell. env is needed because the command
    // begins with NAME=value words, which exec would take for a program name.
    TmuxTerminal t(scene.start.string(),
                   "( echo $BASHPID > " + shellQuote(pidFile.string()) + "; exec env " +
                       scene.command() + " )",
                   scene.status);
    ASSERT_TRUE(t.waitFor("File name [")) << t.screen();
    const pid_t pid = std::stoi(readFile(pidFile));
    const std::string tty = commandOutput("tmux -L " + t.socket + " display -p '#{pane_tty}'");
    // The path ends at the newline that tmux prints after it.
    const std::string ttyPath = tty.substr(0, tty.find('\n'));
    auto modes = [&] { return commandOutput("stty -a -F " + ttyPath); };
    auto mouse = [&] {
        return commandOutput("tmux -L " + t.socket + " display -p '#{mouse_any_flag}'");
    };
    ASSERT_TRUE(terminalIsRaw(modes())) << modes();
    const std::string mouseBefore = mouse();

    kill(pid, SIGTSTP);
    // The modes may be read only once the process has stopped; before that they could still be the
    // program's own.
    ASSERT_TRUE(waitForState(pid, 'T'));
    EXPECT_FALSE(terminalIsRaw(modes())) << modes();
    // terminalIsRaw is already false when one of the two modes is back. This asks for line input
    // itself, the leading blank keeping "-icanon" from matching.
    EXPECT_NE(modes().find(" icanon"), std::string::npos) << modes();
    EXPECT_EQ(mouse(), "0\n") << "no mouse reporting left on for the shell";

    // What the terminal shows meanwhile is gone; the program draws it all again.
    const int fd = open(ttyPath.c_str(), O_WRONLY | O_NOCTTY);
    ASSERT_GE(fd, 0);
    // Cursor home and erase screen, 3 + 4 = 7 bytes.
    ASSERT_EQ(write(fd, "\x1b[H\x1b[2J", 7), 7);
    close(fd);
    // The old prompt must be gone, or the wait after SIGCONT would be met by leftover text.
    ASSERT_FALSE(t.waitFor("File name [", 1));

    kill(pid, SIGCONT);
    EXPECT_TRUE(t.waitFor("File name [")) << t.screen();
    EXPECT_TRUE(terminalIsRaw(modes())) << modes();
    EXPECT_EQ(mouse(), mouseBefore);

    // An exclamation mark as the answer abandons the job with exit code 254.
    t.type("!");
    t.keys("Enter");
    EXPECT_EQ(t.waitForExit(), 254) << t.screen();
    EXPECT_NE(t.sttyAfterExit().find(" icanon"), std::string::npos);
}

// Waits about ten seconds at most, 500 times 20 ms.
bool waitUntilExists(const std::filesystem::path& p) {
    for (int i = 0; i < 500 && !std::filesystem::exists(p); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::filesystem::exists(p);
}

// An interactive job whose encoder says it started and then waits for the word "go".
struct WaitingEncoderScene : TerminalScene {
    // These paths can use root because the base class is built before them.
    std::filesystem::path started = root / "started", go = root / "go", pidFile = root / "pid";
    WaitingEncoderScene() : TerminalScene(std::string(20000, 'x'), "%N") {
        const std::filesystem::path encoder = root / "encoder";
        std::filesystem::create_directories(encoder);
        writeFile(encoder / "7plus", "#!/bin/sh\ntouch '" + started.string() + "'\nwhile [ ! -e '" +
                                         go.string() + "' ]; do sleep 0.05; done\nexec '" +
                                         std::string(PAKPOST_BUILD_DIR) + "/7plus' \"$@\"\n");
        // The script can be started only with execute permission.
        std::filesystem::permissions(encoder / "7plus", std::filesystem::perms::owner_all);
        // Replaces the file the base class wrote: the first line now names the folder of the
        // waiting script, the other settings stay the same.
        writeFile(config / "PAKPOST.CFG", encoder.string() +
                                              "\r\nMYCALL\r\nUSERS\r\nHOMBBS\r\n5000\r\nB\r\n"
                                              "PAKPOST.OUT\r\n%N\r\n" +
                                              work.string() + "\r\n");
    }
    // Answers the prompts in the terminal and waits until the encoder has started.
    bool startJob(TmuxTerminal& t) const {
        if (!t.waitFor("File name [")) return false;
        t.type("FILE.ZIP");
        // The first Enter ends the file name, the other six accept what the remaining questions
        // offer.
        for (int i = 0; i < 7; ++i)
            t.keys("Enter");
        return waitUntilExists(started);
    }
    std::string commandWithPid() const {
        return "( echo $BASHPID > " + shellQuote(pidFile.string()) + "; exec env " + command() +
               " )";
    }
};

// The encoder has the terminal while it runs: Ctrl-Z stops it, and the program with it;
// continued, the program continues the encoder, and the job ends as it would have.
TEST(Stops, CtrlZWhileTheEncoderRunsStopsBothAndContGoesOn) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    WaitingEncoderScene scene;
    TmuxTerminal t(scene.start.string(), scene.commandWithPid(), scene.status);
    ASSERT_TRUE(scene.startJob(t)) << t.screen();
    const pid_t pid = std::stoi(readFile(scene.pidFile));

    t.keys("C-z");
    EXPECT_TRUE(waitForState(pid, 'T')) << "the program stops along with its encoder";
    // The encoder looks for this file every 50 ms, so 300 ms would be enough for it to go on if it
    // were not stopped too.
    writeFile(scene.go, "");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(processState(pid), 'T');
    EXPECT_EQ(readFile(scene.start / "PAKPOST.OUT"), "") << "held for the job, nothing written";

    // Only the program is signalled; exit code 0 and the finished upload show that the encoder ran
    // on as well.
    kill(pid, SIGCONT);
    EXPECT_EQ(t.waitForExit(), 0) << t.screen();
    EXPECT_NE(readFile(scene.start / "PAKPOST.OUT").find("FILE.ZIP\r\n"), std::string::npos);
}

TEST(Stops, CtrlCWhileTheEncoderRunsAbandonsTheJob) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    WaitingEncoderScene scene;
    TmuxTerminal t(scene.start.string(), scene.commandWithPid(), scene.status);
    ASSERT_TRUE(scene.startJob(t)) << t.screen();
    // The file "go" is never made here, so the encoder cannot finish by itself and the job ends
    // through Ctrl-C.
    t.keys("C-c");
    EXPECT_EQ(t.waitForExit(), 254) << t.screen();
    // Not even an empty upload file may stay behind.
    EXPECT_FALSE(std::filesystem::exists(scene.start / "PAKPOST.OUT"));
    EXPECT_NE(t.sttyAfterExit().find(" icanon"), std::string::npos);
}

} // namespace
