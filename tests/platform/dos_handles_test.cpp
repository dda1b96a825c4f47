// File handles, devices, attributes and packed times on real files.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "platform/dos_fixture.h"
#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/text_file.h"
#include "platform/memory/ems.h"
#include "platform/process/startup.h"

using namespace platform;

namespace {

using DosHandles = DosDirTest;

// Makes a single read of at most 256 bytes from the current position, enough for the short texts
// here. At the end of the file it gives "".
std::string readAll(std::uint16_t handle) {
    char buffer[256];
    DosResult<std::uint32_t> got = readFile(handle, buffer, sizeof buffer);
    return std::string(buffer, got.value);
}

TEST_F(DosHandles, aCreatedFileIsWrittenSoughtReadAndCut) {
    make("old.dat", "what was there before");
    // The DOS name finds the host's old.dat in spite of its case, so the existing file is emptied
    // and no second one appears beside it.
    DosResult<std::uint16_t> h = createFile("OLD.DAT", 0);
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(std::filesystem::file_size(host("old.dat")), 0u);   // create empties it
    EXPECT_EQ(writeFile(h.value, "hello world", 11).value, 11u);
    // Writing left the position at 11, behind the text, so it must go back before anything can be
    // read.
    EXPECT_EQ(seekFile(h.value, 0, SeekOrigin::start).value, 0u);
    char five[5];
    EXPECT_EQ(readFile(h.value, five, 5).value, 5u);
    EXPECT_EQ(std::string(five, 5), "hello");
    // After five bytes the position is 5, and one more skips the space to 6. Reading "world" ends
    // at 11, and six back from there is 5, where truncateFile cuts; "hello" remains.
    EXPECT_EQ(seekFile(h.value, 1, SeekOrigin::current).value, 6u);
    EXPECT_EQ(readAll(h.value), "world");
    EXPECT_EQ(seekFile(h.value, -6, SeekOrigin::end).value, 5u);
    EXPECT_EQ(truncateFile(h.value), DosError::none);
    EXPECT_EQ(closeFile(h.value), DosError::none);
    EXPECT_EQ(readFile(host("old.dat")), "hello");
}

// The swap file's life: created hidden and system, written in chunks, committed by
// closing a duplicate, made normal again and deleted at the end.
TEST_F(DosHandles, theSwapFileSequenceWorks) {
    DosResult<std::uint16_t> h = createFile("12345678.SWP", attrHidden | attrSystem);
    ASSERT_TRUE(h.ok());
    std::string chunk(32768, 's');
    ASSERT_EQ(seekFile(h.value, 0, SeekOrigin::start).value, 0u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(writeFile(h.value, chunk.data(), 32768).value, 32768u);
    DosResult<std::uint16_t> dup = duplicateHandle(h.value);
    ASSERT_TRUE(dup.ok());
    EXPECT_NE(dup.value, h.value);
    // Closing the duplicate must leave the first handle usable, as the seek and read below show.
    EXPECT_EQ(closeFile(dup.value), DosError::none);
    EXPECT_EQ(std::filesystem::file_size(host("12345678.SWP")), 3u * 32768);
    EXPECT_EQ(seekFile(h.value, 0, SeekOrigin::start).value, 0u);   // the first handle stays open
    EXPECT_EQ(readFile(h.value, chunk.data(), 32768).value, 32768u);

    // The archive bit is expected in any case, but hidden and system only where the file system
    // can store them. The probe is made on the file itself, which therefore has to exist already.
    bool xattrs = tmpKeepsUserXattrs(host("12345678.SWP"));
    std::uint8_t expected = std::uint8_t(attrArchive | (xattrs ? attrHidden | attrSystem : 0));
    EXPECT_EQ(getAttributes("12345678.SWP").value, expected);
    EXPECT_EQ(closeFile(h.value), DosError::none);
    EXPECT_EQ(setAttributes("12345678.SWP", 0), DosError::none);
    EXPECT_EQ(getAttributes("12345678.SWP").value, attrArchive);
    char stored[16];
    // Clearing the attributes removes the stored entry altogether, so getxattr fails; an entry
    // left with a zero value would not do.
    EXPECT_LT(getxattr(host("12345678.SWP").c_str(), "user.DOSATTRIB", stored, sizeof stored), 0);
    EXPECT_EQ(deleteFile("12345678.SWP"), DosError::none);
    EXPECT_FALSE(std::filesystem::exists(host("12345678.SWP")));
}

TEST_F(DosHandles, readOnlyIsTheOwnersWritePermission) {
    DosResult<std::uint16_t> h = createFile("ro.txt", attrReadOnly);
    ASSERT_TRUE(h.ok());
    // The read-only bit does not bind the handle that created the file. It counts from the next
    // open, as the end of this test checks.
    EXPECT_EQ(writeFile(h.value, "still writable", 14).value, 14u);   // as with DOS
    closeFile(h.value);
    EXPECT_EQ(getAttributes("RO.TXT").value, attrArchive | attrReadOnly);
    EXPECT_EQ(setAttributes("RO.TXT", 0), DosError::none);
    EXPECT_EQ(getAttributes("RO.TXT").value, attrArchive);
    EXPECT_EQ(setAttributes("RO.TXT", attrReadOnly), DosError::none);
    EXPECT_EQ(getAttributes("RO.TXT").value, attrArchive | attrReadOnly);
    // The directory bit cannot be given to a file, and the refusal is an error rather than a
    // silently dropped bit.
    EXPECT_EQ(setAttributes("RO.TXT", attrDirectory), DosError::accessDenied);
    makeDir("sub");
    EXPECT_EQ(getAttributes("SUB").value, attrDirectory);
    // Stands behind the other checks because GTEST_SKIP leaves the test at once. Root passes
    // permission bits, so the two refusals below would not happen for it.
    if (geteuid() == 0) GTEST_SKIP() << "root writes whatever the permissions say";
    EXPECT_EQ(openFile("RO.TXT", OpenMode::readWrite).error, DosError::accessDenied);
    EXPECT_EQ(createFile("RO.TXT", 0).error, DosError::accessDenied);
}

TEST_F(DosHandles, failuresComeBackAsDosErrorCodes) {
    makeDir("sub");
    make("sub/file.txt");
    EXPECT_EQ(openFile("SUB", OpenMode::read).error, DosError::accessDenied);   // DOS opens no directory
    EXPECT_EQ(openFile("SUB", OpenMode::readWrite).error, DosError::accessDenied);
    EXPECT_EQ(openFile("MISSING.TXT", OpenMode::read).error, DosError::fileNotFound);
    // A missing last name is fileNotFound, a missing directory before it pathNotFound. The same
    // split holds for deleteFile below.
    EXPECT_EQ(openFile("NOWHERE\\FILE.TXT", OpenMode::read).error, DosError::pathNotFound);
    EXPECT_EQ(createFile("NOWHERE\\FILE.TXT", 0).error, DosError::pathNotFound);
    EXPECT_EQ(createFile("SUB", 0).error, DosError::accessDenied);
    // With a backslash at the end the path has no file name left, so the answer differs from that
    // for SUB alone.
    EXPECT_EQ(createFile("SUB\\", 0).error, DosError::pathNotFound);
    EXPECT_EQ(deleteFile("MISSING.TXT"), DosError::fileNotFound);
    EXPECT_EQ(deleteFile("NOWHERE\\FILE.TXT"), DosError::pathNotFound);
    EXPECT_EQ(deleteFile("SUB"), DosError::accessDenied);
    EXPECT_EQ(getAttributes("MISSING.TXT").error, DosError::fileNotFound);
    EXPECT_EQ(setAttributes("NOWHERE\\X", 0), DosError::pathNotFound);
    char byte;
    // 60000 stands for a handle that was never opened; the read, write, close and duplicate calls
    // must each refuse it.
    EXPECT_EQ(readFile(60000, &byte, 1).error, DosError::invalidHandle);
    EXPECT_EQ(writeFile(60000, &byte, 1).error, DosError::invalidHandle);
    EXPECT_EQ(closeFile(60000), DosError::invalidHandle);
    EXPECT_EQ(duplicateHandle(60000).error, DosError::invalidHandle);
    DosResult<std::uint16_t> h = openFile("sub/FILE.TXT", OpenMode::read);
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(writeFile(h.value, "x", 1).error, DosError::invalidHandle);   // opened for reading
    closeFile(h.value);
    EXPECT_EQ(deleteFile("SUB\\FILE.TXT"), DosError::none);
}

TEST_F(DosHandles, aFullDiskGivesAShortCountNotAnError) {
    // On Linux each write to /dev/full fails with ENOSPC. The layer reports that as success with a
    // count of 0, so a caller has to compare the count with what it asked for.
    DosResult<std::uint16_t> h = openFile("/dev/full", OpenMode::write);
    ASSERT_TRUE(h.ok());
    DosResult<std::uint32_t> written = writeFile(h.value, "data", 4);
    EXPECT_EQ(written.error, DosError::none);
    EXPECT_EQ(written.value, 0u);
    closeFile(h.value);
}

// A write beyond the file-size limit comes back short, as on a full disk, and the
// program lives on; the buffered text file then reports the disk-full error.
TEST(DosHandlesDeathTest, aFileSizeLimitGivesAShortCountNotTheSignal) {
    TempDir dir;
    // The statement runs in a child process because the lowered limit would hold for all later
    // tests. The signal is ignored first, as it would otherwise end the child. Of 6000 bytes 4096
    // fit, and the next write gets 0. The text file meets the same limit, and its close reports
    // the error. Exit codes 10 to 14 name the step that failed; _Exit runs no destructors, so dir
    // is left to the parent.
    EXPECT_EXIT(
        {
            ignoreFileSizeSignal();
            struct rlimit limit;
            limit.rlim_cur = limit.rlim_max = 4096;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(10);
            initDrives();
            DosResult<std::uint16_t> h = createFile((dir / "big.dat").string(), 0);
            std::string bytes(6000, 'b');
            DosResult<std::uint32_t> first = writeFile(h.value, bytes.data(), 6000);
            DosResult<std::uint32_t> again = writeFile(h.value, bytes.data(), 10);
            if (first.error != DosError::none || first.value != 4096) std::_Exit(11);
            if (again.error != DosError::none || again.value != 0) std::_Exit(12);
            TextFile text;
            if (textRewrite(text, (dir / "text.dat").string()) != DosError::none) std::_Exit(13);
            textWrite(text, bytes);
            std::_Exit(textClose(text) == DosError::diskWrite ? 0 : 14);
        },
        testing::ExitedWithCode(0), "");
}

// Opening never waits: a FIFO without a writer opens at once and tells it is a device.
TEST_F(DosHandles, fifosAndDevicesOpenAtOnceAndAreTold) {
    make("file.txt", "text");
    makeDir("sub");
    mkfifo(host("pipe").c_str(), 0600);
    struct Case {
        const char* path;
        bool device;
    };
    const Case cases[] = {{"FILE.TXT", false}, {"PIPE", true}, {"/dev/zero", true}, {"NUL", true}};
    for (const Case& c : cases) {
        // A plain blocking open of a FIFO for reading would wait for a writer, and none ever comes
        // here, so a mistake shows as a test that hangs.
        DosResult<std::uint16_t> h = openFile(c.path, OpenMode::read);
        ASSERT_TRUE(h.ok()) << c.path;
        EXPECT_EQ(handleIsDevice(h.value), c.device) << c.path;
        closeFile(h.value);
    }
    // A FIFO without a writer reads as the end of the file, not as an error or a wait.
    EXPECT_EQ(readAll(openFile("PIPE", OpenMode::read).value), "");
    EXPECT_EQ(openFile("SUB", OpenMode::read).error, DosError::accessDenied);
}

TEST_F(DosHandles, nulSwallowsWritesInAnyDirectoryAndCannotBeDeleted) {
    // The name counts in either case and in any directory, even in one that does not exist.
    for (const char* path : {"NUL", "C:\\NOWHERE\\NUL", "nul"}) {
        DosResult<std::uint16_t> h = openFile(path, OpenMode::readWrite);
        ASSERT_TRUE(h.ok()) << path;
        // A write reports its full count though nothing is kept, and the read after it finds the
        // end of the file at once.
        EXPECT_EQ(writeFile(h.value, "gone", 4).value, 4u);
        EXPECT_EQ(readAll(h.value), "");
        closeFile(h.value);
    }
    DosResult<std::uint16_t> h = createFile("NUL", 0);
    ASSERT_TRUE(h.ok());
    closeFile(h.value);
    EXPECT_EQ(deleteFile("NUL"), DosError::accessDenied);
    // Makes sure that the refused delete did not reach the host's own device.
    EXPECT_TRUE(std::filesystem::exists("/dev/null"));
}

// The expanded-memory presence test opens EMMXXXX0 for reading and writing.
TEST_F(DosHandles, theEmsDeviceExistsWhileExpandedMemoryIsOn) {
    // Expanded memory belongs to the whole process, so this test needs it still off to see the
    // name missing first. The same open succeeds once initExpandedMemory has run.
    ASSERT_FALSE(emsEnabled()) << "expanded memory was set up before this test";
    EXPECT_EQ(openFile("EMMXXXX0", OpenMode::readWrite).error, DosError::fileNotFound);
    unsetenv("PAKPOST_EMS");
    initExpandedMemory();
    if (!emsEnabled()) GTEST_SKIP() << "expanded memory could not be set up here";
    DosResult<std::uint16_t> h = openFile("EMMXXXX0", OpenMode::readWrite);
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(closeFile(h.value), DosError::none);
}

TEST(DosTime, packedDatesComeFromLocalTimeAndAreClamped) {
    // A tm counts years from 1900 and months from 0, so 95 and 2 mean March 1995. Packed, the year
    // counts from 1980 (15), the month from 1 (3), and seconds go in steps of two: 59 becomes 29.
    // The date fills the upper 16 bits, the time the lower.
    std::tm when{};
    when.tm_year = 95, when.tm_mon = 2, when.tm_mday = 5, when.tm_hour = 14, when.tm_min = 7;
    // A tm_isdst of -1 lets mktime find out itself whether summer time applies.
    when.tm_sec = 59, when.tm_isdst = -1;
    EXPECT_EQ(packedDosTime(mktime(&when)),
              std::uint32_t((15 << 9 | 3 << 5 | 5) << 16 | (14 << 11 | 7 << 5 | 29)));
    std::tm old{};
    // The 2nd of January 1970, not the 1st, keeps the time positive in time zones east of
    // Greenwich too. It lies before 1980 and is raised to the first date the format holds: 1 << 5
    // | 1 = 0x21.
    old.tm_year = 70, old.tm_mday = 2, old.tm_isdst = -1;
    EXPECT_EQ(packedDosTime(mktime(&old)), 0x00210000u);   // 1 January 1980, 0:00
    std::tm late{};
    // The year 2200 is beyond the seven bits for the year, which end at 1980 + 127 = 2107. The
    // result is the last moment that fits, not a year wrapped round.
    late.tm_year = 300, late.tm_mday = 1, late.tm_isdst = -1;
    EXPECT_EQ(packedDosTime(mktime(&late)), 0xFF9FBF7Du);  // 31 December 2107, 23:59:58
}

} // namespace
