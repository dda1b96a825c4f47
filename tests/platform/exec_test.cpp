// EXEC: statuses as DOS gave them, the tail split into arguments without a shell,
// the current directory and the environment handed to the child.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dosfs/dos_files.h"
#include "platform/process/environment.h"
#include "platform/process/exec.h"
#include "platform/process/exit.h"
#include "support/platform_start.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

class Exec : public ::testing::Test {
  protected:
    void SetUp() override {
        startPlatformForTests();
        start = currentDirectory().value;
        ASSERT_EQ(changeDirectory(dosPathOfHost(dir.str())), DosError::none);
    }
    void TearDown() override { changeDirectory(start); }

    // A child that writes its arguments, one a line, and its directory into out.txt.
    std::string reporter(const std::string& name = "report") {
        std::filesystem::path p = dir / name;
        writeFile(
            p,
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > out.txt\npwd >> out.txt\n"
            "printf '%s\\n' \"$COMSPEC\" >> out.txt\nexit 3\n");
        chmod(p.c_str(), 0755);
        return p.string();
    }
    std::vector<std::string> lines(const std::string& name = "out.txt") {
        std::vector<std::string> result;
        std::string text = readFile(dir / name);
        for (std::size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
            result.push_back(text.substr(at, nl - at));
        return result;
    }
    TempDir dir;
    std::string start;
};

} // namespace

TEST(CommandTail, SplitsAtBlanksAndTabsOnly) {
    struct Case {
        const char* tail;
        std::vector<std::string> words;
    };
    Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"/C a.exe  b\tc ", {"/C", "a.exe", "b", "c"}},
        {"\"a b\" 'c d'", {"\"a", "b\"", "'c", "d'"}}, // no quoting, as in DOS start-up code
        {"a;touch X;b.zip", {"a;touch", "X;b.zip"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitCommandTail(c.tail), c.words) << "[" << c.tail << "]";
}

TEST_F(Exec, StatusesAsDosGaveThem) {
    writeFile(dir / "plain.txt", "not a program\n");
    writeFile(dir / "garbage", std::string("\x7f"
                                           "ELF garbage",
                                           12));
    chmod((dir / "garbage").c_str(), 0755);
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        std::string path;
        std::uint16_t status;
    };
    Case cases[] = {
        {"", 2},          {"MISSING.EXE", 2}, {"C:\\NO\\SUCH\\DIR\\PROG.EXE", 2},
        {"PLAIN.TXT", 5}, {"FOLDER", 5},      {"GARBAGE", 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(execProgram(c.path, ""), c.status) << "[" << c.path << "]";
}

TEST_F(Exec, TheChildGetsItsArgumentsDirectoryAndEnvironment) {
    reporter();
    std::filesystem::create_directory(dir / "sub");
    ASSERT_EQ(changeDirectory("SUB"), DosError::none);
    std::string comspec; // supplied by the layer when the host has none
    for (const auto& e : environmentEntries())
        if (e.rfind("COMSPEC=", 0) == 0) comspec = e.substr(8);
    ASSERT_FALSE(comspec.empty());
    EXPECT_EQ(execProgram("..\\REPORT.EXE", "  one\ttwo  C:\\X "), 0)
        << "a bare stem stands for .EXE";
    EXPECT_EQ(childExitCode(), 3);
    std::vector<std::string> expected{"one", "two", "C:\\X", (dir / "sub").string(), comspec};
    EXPECT_EQ(lines("sub/out.txt"), expected);
}

TEST_F(Exec, ExitCodesOfTheChild) {
    EXPECT_EQ(execProgram("/bin/true", ""), 0);
    EXPECT_EQ(childExitCode(), 0);
    EXPECT_EQ(execProgram("/bin/false", ""), 0);
    EXPECT_EQ(childExitCode(), 1);
}

// As DOS function 4Dh told it: how the child ended beside its code. A child cut off by a
// signal is told apart from one that exits with a code a shell would give such a child.
TEST_F(Exec, HowTheChildEnded) {
    struct Case {
        const char* script;
        ChildEnd end;
        int code;
    };
    const Case cases[] = {
        {"exit 0", ChildEnd::normal, 0},
        {"exit 3", ChildEnd::normal, 3},
        {"exit 130", ChildEnd::normal, 130},
        {"kill -INT $$", ChildEnd::interrupted, SIGINT},
        {"kill -TERM $$", ChildEnd::interrupted, SIGTERM},
        {"kill -KILL $$", ChildEnd::interrupted, SIGKILL},
        // Ctrl-C reaches the whole foreground group, the program among them: it lives on.
        {"kill -INT $PPID; kill -INT $$", ChildEnd::interrupted, SIGINT},
    };
    for (const Case& c : cases) {
        writeFile(dir / "child", std::string("#!/bin/sh\n") + c.script + "\n");
        chmod((dir / "child").c_str(), 0755);
        ASSERT_EQ(execProgram("CHILD", ""), 0) << c.script;
        EXPECT_EQ(childReturn().end, c.end) << c.script;
        EXPECT_EQ(childReturn().code, c.code) << c.script;
    }
    EXPECT_EQ(execProgram("MISSING.EXE", ""), 2);
    EXPECT_EQ(childReturn().end, ChildEnd::normal) << "no child ran";
    EXPECT_EQ(childReturn().code, 0);
}

TEST_F(Exec, ShellCharactersInANameRunNothing) {
    reporter();
    struct Case {
        const char* tail;
        std::vector<std::string> words;
    };
    Case cases[] = {
        {"a;touch X;b.zip", {"a;touch", "X;b.zip"}},
        {"$(touch Y).zip", {"$(touch", "Y).zip"}},
        {"`touch Z`", {"`touch", "Z`"}},
        {"a|touch W", {"a|touch", "W"}},
        {"a && touch V", {"a", "&&", "touch", "V"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(execProgram("REPORT", c.tail), 0);
        std::vector<std::string> seen = lines();
        seen.resize(seen.size() >= 2 ? seen.size() - 2 : 0); // without the directory and COMSPEC
        EXPECT_EQ(seen, c.words) << c.tail;
    }
    for (const char* made : {"X", "Y", "Y).zip", "Z", "W", "V"})
        EXPECT_FALSE(std::filesystem::exists(dir / made)) << made;
}

// A tail holds 126 characters; where it cut the line, the whole line reaches the child
// in CMDLINE. Otherwise the child gets none, not even the program's own.
TEST_F(Exec, TheWholeCommandLineReachesTheChildInCmdlineWhereTheTailCutIt) {
    writeFile(dir / "cmdl", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$CMDLINE\" > out.txt\n"
                            "env | grep -ci '^cmdline=' >> out.txt\n");
    chmod((dir / "cmdl").c_str(), 0755);
    static char name[] = "pakpost", stale[] = "cmdline=stale", path[] = "PATH=/bin";
    static char* argv[] = {name, nullptr};
    static char* envp[] = {path, stale, nullptr};
    initEnvironment(1, argv, envp);
    const std::string whole = "/C " + std::string(140, 'a') + " > NUL";
    const std::string tail = whole.substr(0, 126);
    struct Case {
        std::string tail, line;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {tail, whole, {"2", whole, "1"}},
        {tail.substr(0, 125), whole, {"2", "", "0"}}, // not the cut a tail makes
        {"one", "one two", {"1", "", "0"}},
        {"one two", "one two", {"2", "", "0"}},
        {"", "", {"0", "", "0"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(execProgram("CMDL", c.tail, c.line), 0);
        EXPECT_EQ(lines(), c.seen) << c.line;
    }
    EXPECT_EQ(execProgram("CMDL", "x y z"), 0);
    EXPECT_EQ(lines(), (std::vector<std::string>{"3", "", "0"}));
    initEnvironment(1, argv, environ);
}

namespace {
void sayChain() { std::fputs("chain ran", stderr); }
} // namespace

// While the vectors are given back (a child runs, the image may be out), Ctrl-C
// belongs to the child and a TERM waits until the program is whole again.
TEST(ExecDeathTest, SignalsWaitWhileTheVectorsAreGivenBack) {
    EXPECT_EXIT(
        {
            startPlatformForTests();
            exitProc() = sayChain;
            giveVectorsBack();
            giveVectorsBack();
            raise(SIGINT);
            raise(SIGTERM);
            takeVectorsAgain();
            std::fputs("still here, ", stderr);
            takeVectorsAgain();
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGTERM), "still here, chain ran");
}
