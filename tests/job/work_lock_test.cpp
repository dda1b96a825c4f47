// One job at a time in a work directory: the lock file taken, refused while another
// process holds it, never made through a link, and gone at every end of the program.
#include "job/work_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dosfs/dos_files.h"
#include "platform/process/exit.h"
#include "platform/terminal/console.h"
#include "support/lock_probe.h"
#include "support/platform_start.h"
#include "support/temp_dir.h"
#include "video_rows.h"

namespace fs = std::filesystem;

namespace {

struct WorkLock : testing::Test {
    TempDir work;
    TempDir elsewhere;
    std::string start;

    void SetUp() override {
        setenv("PAKPOST_DELAY_SCALE", "0", 1);
        startPlatformForTests();
        platform::clrScr();
        start = platform::currentDirectory().value;
        ASSERT_EQ(platform::changeDirectory(work.str()), DosError::none);
    }
    void TearDown() override { platform::changeDirectory(start); }
};

using WorkLockDeathTest = WorkLock;

} // namespace

TEST_F(WorkLock, HeldUntilGivenUpThenGoneWhereverTheProgramIsNow) {
    lockWorkDirectory();
    const fs::path lockFile = work / lockFileName;
    ASSERT_TRUE(fs::is_regular_file(lockFile));
    EXPECT_FALSE(lockableByAnotherProcess(lockFile));
    ASSERT_EQ(platform::changeDirectory(elsewhere.str()), DosError::none);
    releaseWorkDirectory();
    EXPECT_TRUE(fs::is_empty(work.path));
    EXPECT_TRUE(fs::is_empty(elsewhere.path));
    releaseWorkDirectory(); // a second time: nothing to give up
}

TEST_F(WorkLockDeathTest, EveryEndOfTheProgramGivesTheLockUp) {
    struct End {
        const char* what;
        int code;
        void (*end)();
    };
    const End ends[] = {
        {"halt", 0, [] { platform::halt(0); }},
        {"an error stop", 1, [] { platform::halt(1); }},
        {"a run-time error stop", 101, [] { platform::runtimeError(101, "writeUploadLine"); }},
    };
    for (const End& e : ends) {
        EXPECT_EXIT(
            {
                lockWorkDirectory();
                if (!fs::exists(work / lockFileName)) std::_Exit(99);
                e.end();
            },
            testing::ExitedWithCode(e.code), "")
            << e.what;
        EXPECT_TRUE(fs::is_empty(work.path)) << e.what;
    }
}

// A fatal signal gives the lock up in its handler, wherever the program is by then.
TEST_F(WorkLockDeathTest, AFatalSignalGivesTheLockUp) {
    EXPECT_EXIT(
        {
            lockWorkDirectory();
            if (!fs::exists(work / lockFileName)) std::_Exit(99);
            platform::changeDirectory(elsewhere.str());
            raise(SIGTERM);
        },
        testing::KilledBySignal(SIGTERM), "");
    EXPECT_TRUE(fs::is_empty(work.path));
}

// A second job stops at once in its own words and leaves the first job's lock as it is.
TEST_F(WorkLockDeathTest, ALockThatAnotherJobHoldsStopsTheRun) {
    writeFile(work / lockFileName, "");
    struct stat before {};
    ASSERT_EQ(stat((work / lockFileName).c_str(), &before), 0);
    int other = open((work / lockFileName).c_str(), O_RDONLY);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    EXPECT_EXIT(
        {
            platform::exitProc() = screenToStandardError;
            lockWorkDirectory();
        },
        testing::ExitedWithCode(1), "\n\xFE ERROR : tmp disk/dir in use by another PAKPOST job\n");
    struct stat after {};
    ASSERT_EQ(stat((work / lockFileName).c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(namesIn(work.path), std::vector<std::string>{lockFileName});
    close(other);
}

TEST_F(WorkLockDeathTest, ALinkInThePlaceOfTheLockFileStopsTheRun) {
    writeFile(elsewhere / "target.txt", "the user's own text");
    fs::create_symlink(elsewhere / "target.txt", work / lockFileName);
    EXPECT_EXIT(
        {
            platform::exitProc() = screenToStandardError;
            lockWorkDirectory();
        },
        testing::ExitedWithCode(1), "\xFE ERROR : can't lock tmp disk/dir\\[C:");
    EXPECT_EQ(readFile(elsewhere / "target.txt"), "the user's own text");
    EXPECT_TRUE(fs::is_symlink(work / lockFileName));
}
