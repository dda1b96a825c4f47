// Program end: the exit chain newest first, halt, the run-time error stop, and the
// fatal exit that skips the chain.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/process/exit.h"
#include "platform/terminal/console.h"
#include "platform/terminal/terminal.h"
#include "support/platform_start.h"

using namespace platform;

namespace {

ExitProcedure beforeA = nullptr, beforeB = nullptr;
std::string ran;   // the procedures in the order they ran
void procedureA() {
    exitProc() = beforeA;
    ran += 'A';
    std::fputs("A", stderr);
}
void procedureB() {
    exitProc() = beforeB;
    ran += 'B';
    std::fputs("B", stderr);
}
void installBoth() {
    beforeA = exitProc();
    exitProc() = procedureA;
    beforeB = exitProc();
    exitProc() = procedureB;
}

// The console writes to standard output; death tests look at standard error.
void consoleToStandardError() { dup2(2, 1); }

} // namespace

TEST(ExitChain, RunsNewestFirstAndEndsEmpty) {
    ran.clear();
    installBoth();
    runExitChain();
    EXPECT_EQ(ran, "BA");
    EXPECT_EQ(exitProc(), nullptr);
    runExitChain();
    EXPECT_EQ(ran, "BA") << "an empty chain runs nothing";
}

TEST(ExitChainDeathTest, HaltRunsTheChainAndExitsWithTheCode) {
    EXPECT_EXIT(
        {
            startPlatformForTests();
            installBoth();
            halt(7);
        },
        testing::ExitedWithCode(7), "^BA");
}

TEST(ExitChainDeathTest, RuntimeErrorRunsTheChainThenReports) {
    EXPECT_EXIT(
        {
            consoleToStandardError();
            startPlatformForTests();
            installBoth();
            runtimeError(3, "C:\\HAM\\PAKPOST.OUT");
        },
        testing::ExitedWithCode(3), "^BA(.|\n)*Runtime error 3 at C:\\\\HAM\\\\PAKPOST.OUT");
}

TEST(ExitChainDeathTest, FatalExitSkipsTheChain) {
    EXPECT_EXIT(
        {
            consoleToStandardError();
            startPlatformForTests();
            installBoth();
            fatalExit(253);
        },
        testing::ExitedWithCode(253), "^$");
}

// The report after a row without a line end (the merging row and its spinner) starts on
// a line of its own; one after a finished line gets no empty line before it.
TEST(ExitChainDeathTest, TheRuntimeErrorReportStartsOnALineOfItsOwn) {
    EXPECT_EXIT(
        {
            consoleToStandardError();
            startPlatformForTests();
            write("\xFE Merging : FILE.P03            [/]");
            runtimeError(101, "writeUploadLine");
        },
        testing::ExitedWithCode(101), R"(\[/\]
Runtime error 101 at writeUploadLine
)");
    EXPECT_EXIT(
        {
            consoleToStandardError();
            startPlatformForTests();
            writeLine("\xFE Number of 7+ parts : 5");
            runtimeError(3, "countParts");
        },
        testing::ExitedWithCode(3), ": 5\nRuntime error 3 at countParts\n");
}

// A fatal exit leaves no report of its own, but the screen's transcript still goes out.
TEST(ExitChainDeathTest, FatalExitWritesTheTranscriptOfTheScreen) {
    EXPECT_EXIT(
        {
            consoleToStandardError();
            startPlatformForTests();
            writeLine("\xFE Command processor : C:\\BIN\\PAKPOST-COMMAND");
            releaseTerminal();   // as for the child the swap facility runs
            installBoth();
            fatalExit(254);
        },
        testing::ExitedWithCode(254), R"(^[^AB]+ Command processor : C:\\BIN\\PAKPOST-COMMAND
$)");
}
