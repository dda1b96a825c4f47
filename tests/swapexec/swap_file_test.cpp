// The swap file is the job's own: never made through a link or over a file another
// running job holds, a leftover of a killed job replaced, and held for the whole run,
// also while the image is out and the child runs.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "platform/dosfs/own_files.h"
#include "platform/process/exec.h"
#include "swap_fixture.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t imageBytes = 200 * 1024;

} // namespace

TEST_F(SwapTest, WhatStandsAtTheSwapFileNameDecides) {
    using Plant = std::function<void(const fs::path& dir)>;
    struct Case {
        const char* what;
        Plant plant;
        bool reserved;
    };
    const Case cases[] = {
        {"nothing", [](const fs::path&) {}, true},
        {"the leftover of a killed job",
         [](const fs::path& d) { writeFile(d / swapName, "old image"); }, true},
        {"a link to a file of the user",
         [](const fs::path& d) { fs::create_symlink(d / "target.txt", d / swapName); }, false},
        {"a link under the name in lower case",
         [](const fs::path& d) { fs::create_symlink(d / "target.txt", d / "12345678.swp"); },
         false},
        {"a link to nowhere",
         [](const fs::path& d) { fs::create_symlink(d / "gone.txt", d / swapName); }, false},
        {"a FIFO", [](const fs::path& d) { mkfifo((d / swapName).c_str(), 0600); }, false},
    };
    pattern = fillImage(imageBytes);
    swapExec().emsAllowed = false;
    for (const Case& c : cases) {
        for (const fs::directory_entry& e : fs::directory_iterator(dir.path))
            fs::remove(e.path());
        writeFile(dir / "target.txt", "the user's own text");
        c.plant(dir.path);
        EXPECT_EQ(reserveSwapSpace(heapTop(), swapName), c.reserved) << c.what;
        EXPECT_EQ(swapExec().fileReserved, c.reserved) << c.what;
        EXPECT_EQ(readFile(dir / "target.txt"), "the user's own text") << c.what;
        EXPECT_FALSE(fs::exists(dir / "gone.txt")) << c.what;
        if (!c.reserved) continue;
        EXPECT_EQ(fs::file_size(dir / swapName), 0u) << c.what;
        struct stat st {};
        ASSERT_EQ(lstat((dir / swapName).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << c.what;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << c.what;
        ASSERT_EQ(runSwapped(swapChild(), "mark"), 0) << c.what;
        releaseSwapSpace();
        installSwapExec();
        EXPECT_EQ(namesIn(dir.path), (std::vector<std::string>{"child-report.txt", "target.txt"}))
            << c.what;
    }
}

// A swap file that another running job holds: the set-up fails and the file keeps its bytes.
TEST_F(SwapTest, ASwapFileThatARunningJobHoldsIsLeftAlone) {
    writeFile(dir / swapName, "another job's image");
    int other = open((dir / swapName).c_str(), O_RDONLY);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    EXPECT_FALSE(reserve(imageBytes, false));
    EXPECT_FALSE(swapExec().fileReserved);
    EXPECT_EQ(readFile(dir / swapName), "another job's image");
    close(other);
}

// While the image is out, after the handle's duplicate was closed to commit the file,
// a second job still finds the swap file held, and the lock of the work directory too.
TEST_F(SwapTest, TheSwapFileAndTheWorkLockStayHeldWhileTheChildRuns) {
    DosResult<std::uint16_t> workLock = lockOwnFile("PAKPOST.LCK");
    ASSERT_TRUE(workLock.ok());
    for (const char* name : {swapName, "PAKPOST.LCK"}) {
        ASSERT_TRUE(reserve(imageBytes, false));
        std::uint64_t before = imageChecksum();
        ASSERT_EQ(runSwapped(swapChild(), std::string("claim ") + name), 0);
        EXPECT_EQ(childReport(), "held\n") << name;
        EXPECT_EQ(imageChecksum(), before);
        releaseSwapSpace();
        heapFree(pattern);
        pattern = nullptr;
        installSwapExec();
    }
    EXPECT_EQ(removeOwnFile(workLock.value), DosError::none);
    EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"child-report.txt"});
}
