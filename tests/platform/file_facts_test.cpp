// What the host knows of a file: the file system's clock against the stamps of files
// written before and after it was read, and one file on disk under any of its names.
#include "platform/dosfs/file_facts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/dos_fixture.h"
#include "platform/dosfs/dos_files.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

using FileFacts = DosDirTest;

// Written at once after the clock was read, however coarse the stamps: never before it.
TEST_F(FileFacts, AFileWrittenAfterTheClockWasReadIsStampedAtOrAfterIt) {
    for (int round = 0; round < 200; ++round) {
        const FileStamp before = fileSystemClock();
        writeFile(tmp / "part.p01", "x");
        DosResult<FileStamp> stamp = modificationStamp("PART.P01");
        ASSERT_TRUE(stamp.ok());
        ASSERT_GE(stamp.value, before) << "round " << round;
    }
}

TEST_F(FileFacts, AFileWrittenEarlierIsStampedBeforeTheClock) {
    writeFile(tmp / "old.p01", "x");
    fs::last_write_time(tmp / "old.p01",
                        fs::file_time_type::clock::now() - std::chrono::seconds(5));
    EXPECT_LT(modificationStamp("OLD.P01").value, fileSystemClock());
    // Overwriting it makes it new again, as the encoder does with an old part's name.
    const FileStamp before = fileSystemClock();
    writeFile(tmp / "old.p01", "y");
    EXPECT_GE(modificationStamp("old.p01").value, before);
}

TEST_F(FileFacts, NoStampOfAFileThatIsNotThere) {
    EXPECT_EQ(modificationStamp("NOTHERE.TXT").error, DosError::fileNotFound);
}

TEST_F(FileFacts, OneFileUnderEveryName) {
    writeFile(tmp / "antenna_design.zip", "a");
    writeFile(tmp / "other.zip", "b");
    fs::create_directory(tmp / "sub");
    fs::create_hard_link(tmp / "antenna_design.zip", tmp / "sub" / "hard");
    fs::create_symlink(tmp / "antenna_design.zip", tmp / "soft");
    struct Case {
        std::string first, second;
        bool same;
    };
    const Case cases[] = {
        {"antenna_design.zip", "ANTENNA_.ZIP", true},
        {"ANTENNA_DESIGN.ZIP", dosPathOfHost((tmp / "antenna_design.zip").string()), true},
        {"SUB\\..\\antenna_design.zip", "antenna_design.zip", true},
        {"SUB\\HARD", "antenna_design.zip", true},
        {"SOFT", "antenna_design.zip", true},
        {"OTHER.ZIP", "antenna_design.zip", false},
        {"MISSING.ZIP", "antenna_design.zip", false},
        {"MISSING.ZIP", "MISSING.ZIP", false},
        {"", "", false}, // the current directory, no file
        {"SUB", "SUB", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sameFile(c.first, c.second), c.same) << c.first << " / " << c.second;
        const std::string others[] = {"OTHER2.ZIP", c.second};
        EXPECT_EQ(sameFileAsAny(c.first, others), c.same) << c.first << " / " << c.second;
    }
}

} // namespace
