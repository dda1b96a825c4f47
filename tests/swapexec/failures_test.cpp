// The run's failures: status 1 when the child is not run, and the three fatal exits
// that end the program without its exit chain when the image cannot come back.
// Program ends run in a forked copy of the test (death tests), so the runner survives.
#include <sys/resource.h>

#include <csignal>

#include "platform/memory/internal/memory_state.h"
#include "platform/memory/internal/test_hooks.h"
#include "platform/process/exec.h"
#include "platform/process/exit.h"
#include "swap_fixture.h"

using namespace platform;

namespace {

constexpr std::uint32_t imageBytes = 300 * 1024;

bool childRan(const TempDir& dir) { return std::filesystem::exists(dir / "child-report.txt"); }

} // namespace

TEST_F(SwapTest, WithoutAReservedPlaceNothingRuns) {
    EXPECT_EQ(runSwapped(swapChild(), "mark"), 1);
    EXPECT_FALSE(childRan(dir));
}

TEST_F(SwapTest, ABlockThatDoesNotShrinkRunsNothingAndKeepsTheImage) {
    for (bool ems : {true, false}) {
        ASSERT_TRUE(reserve(imageBytes, ems));
        std::uint64_t before = imageChecksum();
        std::uint16_t paragraphs = memoryBlockParagraphs();
        memoryState().block.failNextResize = true;
        EXPECT_EQ(runSwapped(swapChild(), "mark"), 1);
        EXPECT_FALSE(childRan(dir));
        EXPECT_EQ(imageChecksum(), before);
        EXPECT_EQ(memoryBlockParagraphs(), paragraphs);
        releaseSwapSpace();
        heapFree(pattern);
        pattern = nullptr;
        installSwapExec();
    }
}

TEST_F(SwapTest, AnEmsPageThatCannotBeMappedOnTheWayOutRunsNothing) {
    ASSERT_TRUE(reserve(imageBytes, true));
    std::uint64_t before = imageChecksum();
    memoryState().ems.mapsBeforeFailure = 3;
    EXPECT_EQ(runSwapped(swapChild(), "mark"), 1);
    EXPECT_FALSE(childRan(dir));
    EXPECT_EQ(imageChecksum(), before);
}

using SwapDeathTest = SwapTest;

// A file size limit below the image makes the disk refuse part of it, as a full disk
// would; the forked copy keeps the limit to itself.
TEST_F(SwapDeathTest, ASwapFileThatCannotTakeTheImageRunsNothing) {
    EXPECT_EXIT(
        {
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit;
            limit.rlim_cur = limit.rlim_max = 100 * 1024;
            if (!reserve(imageBytes, false) || setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(10);
            std::uint64_t before = imageChecksum();
            std::uint16_t status = runSwapped(swapChild(), "mark");
            std::_Exit(status != 1 ? 11 : imageChecksum() != before ? 12 : 0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_FALSE(childRan(dir));
}

TEST_F(SwapDeathTest, ASwapFileCutShortWhileTheChildRunsEndsWith254) {
    EXPECT_EXIT(
        {
            if (!reserve(imageBytes, false)) std::_Exit(1);
            runSwapped(swapChild(), std::string("truncate ") + swapName);
            halt(0);
        },
        testing::ExitedWithCode(254), "");
    EXPECT_EQ(childReport(), "truncated\n");
    EXPECT_TRUE(swapFileThere()) << "no exit procedure ran";
}

TEST_F(SwapDeathTest, AnEmsPageThatCannotBeMappedBackEndsWith253) {
    EXPECT_EXIT(
        {
            if (!reserve(imageBytes, true)) std::_Exit(1);
            memoryState().ems.mapsBeforeFailure =
                emsPagesFor(swapExec().swapBytes); // all of the way out
            runSwapped(swapChild(), "mark");
            halt(0);
        },
        testing::ExitedWithCode(253), "");
    EXPECT_EQ(childReport(), "ran\n");
}

TEST_F(SwapDeathTest, ABlockThatDoesNotGrowBackEndsWith255) {
    EXPECT_EXIT(
        {
            if (!reserve(imageBytes, false)) std::_Exit(1);
            memoryState().block.failNextGrow = true;
            runSwapped(swapChild(), "mark");
            halt(0);
        },
        testing::ExitedWithCode(255), "");
    EXPECT_EQ(childReport(), "ran\n");
    EXPECT_TRUE(swapFileThere());
}

// The exit chain releases the swap file at every program end, wherever the program
// has gone since the set-up.
TEST_F(SwapDeathTest, TheSwapFileIsGoneAfterTheProgramEnds) {
    TempDir elsewhere;
    struct End { const char* what; int code; void (*end)(); };
    End ends[] = {
        {"halt", 0, [] { halt(0); }},
        {"run-time error stop", 2, [] { runtimeError(2, "C:\\HAM\\FILE.ZIP"); }},
    };
    for (const End& e : ends) {
        EXPECT_EXIT(
            {
                if (!reserve(imageBytes, false)) std::_Exit(1);
                if (runSwapped(swapChild(), "mark") != 0) std::_Exit(1);
                if (!swapFileThere()) std::_Exit(1);
                changeDirectory(dosPathOfHost(elsewhere.str()));
                e.end();
            },
            testing::ExitedWithCode(e.code), "")
            << e.what;
        EXPECT_TRUE(std::filesystem::exists(dir / "child-report.txt")) << e.what;
        EXPECT_FALSE(swapFileThere()) << e.what;
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path)) << e.what;
    }
}

TEST_F(SwapDeathTest, NoEmsPagesStayAllocatedAfterTheProgramEnds) {
    EXPECT_EXIT(
        {
            std::uint16_t free = emsFreePages();
            if (!reserve(imageBytes, true) || runSwapped(swapChild(), "mark") != 0) std::_Exit(1);
            if (emsFreePages() == free) std::_Exit(1);
            runExitChain();
            std::_Exit(emsFreePages() == free ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
