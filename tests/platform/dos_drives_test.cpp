// Drives from PAKPOST_DRIVES, a current directory per drive, and free space.
#include <sys/statvfs.h>

#include <string>

#include "platform/dos_fixture.h"
#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/internal/dos_host.h"
#include "platform/process/environment.h"

using namespace platform;

namespace {

// Builds the text that C: should show for a host directory, with each part passed through
// dosNameOf because a host name may not be a DOS name. The host root itself would give "C:"
// without a backslash.
std::string dosTextOfHostDir(const std::filesystem::path& dir) {
    std::string text = "C:";
    for (const auto& part : dir.relative_path())
        text += "\\" + dosNameOf(part.string());
    return text;
}

class DosDrives : public DosDirTest {
  protected:
    void SetUp() override {
        DosDirTest::SetUp();
        make("dee/Sub Dir/file.txt");
        make("dee/top.txt");
        makeDir("floppy");
        // Two entries are good: D, and a lower-case a whose directory ends in a slash. The rest
        // must be passed over without spoiling them: a relative directory, a try to move C:, a
        // word without "=", an empty entry and an empty directory.
        std::string setting = "D=" + host("dee") + ";a=" + host("floppy") +
                              "/;X=relative/dir;C=/elsewhere;nonsense;;E=";
        setenv("PAKPOST_DRIVES", setting.c_str(), 1);
        initDrives();
    }
};

TEST_F(DosDrives, theSettingAddsDrivesBesideTheHostRoot) {
    EXPECT_EQ(currentDrive(), 'C');
    for (char letter : {'C', 'c', 'D', 'A', 'a'})
        EXPECT_TRUE(driveExists(letter)) << letter;
    for (char letter : {'B', 'X', 'E', '1'})
        EXPECT_FALSE(driveExists(letter)) << letter;
    // Drive numbers follow DOS: 0 is the current drive, 1 is A:, 3 is C: and 4 is D:.
    EXPECT_EQ(currentDirectory(0).value, dosTextOfHostDir(tmp.path));
    EXPECT_EQ(currentDirectory(3).value, dosTextOfHostDir(tmp.path)); // C: stays the host root
    EXPECT_EQ(currentDirectory(4).value, "D:\\");
    EXPECT_EQ(currentDirectory(1).value, "A:\\");
    // 2 and 5 are B: and E:, letters without a drive; 27 and -1 lie outside the alphabet.
    for (int drive : {2, 5, 27, -1})
        EXPECT_EQ(currentDirectory(drive).error, DosError::invalidDrive) << drive;
    EXPECT_EQ(hostPathOf("D:\\TOP.TXT").value, host("dee/top.txt"));
    EXPECT_EQ(hostPathOf("a:/").value, host("floppy"));
}

TEST_F(DosDrives, everyDriveKeepsItsOwnCurrentDirectory) {
    // SUB_DIR is the DOS name of "Sub Dir". A path with a letter changes the current drive as well
    // as that drive's directory.
    ASSERT_EQ(changeDirectory("D:\\SUB_DIR"), DosError::none);
    EXPECT_EQ(currentDrive(), 'D');
    EXPECT_EQ(currentDirectory(0).value, "D:\\SUB_DIR");
    EXPECT_EQ(std::filesystem::current_path(), tmp / "dee/Sub Dir"); // a child starts here
    EXPECT_EQ(hostPathOf("FILE.TXT").value, host("dee/Sub Dir/file.txt"));
    EXPECT_EQ(currentDirectory(3).value, dosTextOfHostDir(tmp.path));

    // The host's working directory has to follow a change of drive too. D: keeps SUB_DIR
    // meanwhile, so "D:file.txt", which has no backslash after the colon, is still looked up
    // there.
    ASSERT_EQ(setCurrentDrive('c'), DosError::none);
    EXPECT_EQ(std::filesystem::current_path(), tmp.path);
    EXPECT_EQ(hostPathOf("D:file.txt").value, host("dee/Sub Dir/file.txt"));
    EXPECT_EQ(hostPathOf("D:..\\top.txt").value, host("dee/top.txt"));

    // A letter alone names that drive's current directory, here still the root, and makes the
    // drive current.
    ASSERT_EQ(changeDirectory("A:"), DosError::none);
    EXPECT_EQ(currentDirectory(0).value, "A:\\");
    ASSERT_EQ(setCurrentDrive('D'), DosError::none);
    EXPECT_EQ(currentDirectory(0).value, "D:\\SUB_DIR");
    ASSERT_EQ(changeDirectory(".."), DosError::none);
    EXPECT_EQ(currentDirectory(0).value, "D:\\");
}

TEST_F(DosDrives, dotDotNeverLeavesTheRootOfADrive) {
    ASSERT_EQ(changeDirectory("D:\\..\\.."), DosError::none);
    EXPECT_EQ(currentDirectory(0).value, "D:\\");
    // If ".." could climb out of D:, this would reach the temporary directory and find
    // dee/top.txt. It stays at the root, which is dee itself, and there is no dee inside it.
    EXPECT_EQ(hostPathOf("D:\\..\\dee\\top.txt").error, DosError::pathNotFound);
    EXPECT_EQ(hostPathOf("D:\\..\\top.txt").value, host("dee/top.txt"));
}

TEST_F(DosDrives, badDrivesAndDirectoriesLeaveEverythingAsItWas) {
    std::string before = currentDirectory(0).value;
    // The same missing drive gives two answers: invalidDrive when selected by letter, pathNotFound
    // when it stands in a path.
    EXPECT_EQ(setCurrentDrive('Q'), DosError::invalidDrive);
    EXPECT_EQ(changeDirectory("Q:\\"), DosError::pathNotFound);
    EXPECT_EQ(changeDirectory("B:"), DosError::pathNotFound);
    EXPECT_EQ(changeDirectory("NOWHERE"), DosError::pathNotFound);
    EXPECT_EQ(changeDirectory("dee\\top.txt"), DosError::pathNotFound);
    EXPECT_EQ(changeDirectory(""), DosError::pathNotFound);
    EXPECT_EQ(currentDrive(), 'C');
    EXPECT_EQ(currentDirectory(0).value, before);
    EXPECT_EQ(std::filesystem::current_path(), tmp.path);
}

TEST_F(DosDrives, freeSpaceIsASigned32BitCountAndMinusOneForABadDrive) {
    struct statvfs fs {};
    ASSERT_EQ(statvfs(tmp.str().c_str(), &fs), 0);
    // Multiplied in 64 bits, then capped: 3 GB free is reported as 2147483647. A plain cast could
    // turn negative and look like the -1 of a bad drive.
    unsigned long long bytes = (unsigned long long)fs.f_bavail * fs.f_frsize;
    std::int32_t expected = bytes > 2147483647ull ? 2147483647 : std::int32_t(bytes);
    EXPECT_EQ(diskFree(0), expected);
    EXPECT_EQ(diskFree(4), expected); // D: lies on the same file system
    for (int drive : {2, 5, 27, -1})
        EXPECT_EQ(diskFree(drive), -1) << drive;
}

// The directory of our command processor is a drive of its own, Z: unless the setting
// gives Z: (and perhaps more letters below it) a directory of the user's.
TEST_F(DosDirTest, theCommandProcessorsDirectoryIsADriveTheSettingNeverTakesAway) {
    const std::string home = commandProcessorHome(runningProgramDirectory());
    makeDir("zed");
    makeDir("why");
    struct Case {
        std::string setting;
        char commandDrive;
        std::string zRoot; // the host directory Z:\ shows
    };
    // The command processor takes the first free letter from Z: downwards: with Z and Y given away
    // it gets X:. An entry that makes no drive does not use up its letter.
    const Case cases[] = {
        {"", 'Z', home},
        {"D=" + host("zed"), 'Z', home},
        {"Z=" + host("zed"), 'Y', host("zed")},
        {"z=" + host("zed") + ";Y=" + host("why"), 'X', host("zed")},
        {"Z=relative", 'Z', home}, // not a drive, so nothing to keep
    };
    for (const Case& c : cases) {
        setenv("PAKPOST_DRIVES", c.setting.c_str(), 1);
        // Builds the drives anew for each case, so a Z: from the case before must not linger.
        initDrives();
        EXPECT_EQ(commandProcessorDrive(), c.commandDrive) << c.setting;
        EXPECT_EQ(defaultCommandProcessor(), std::string{c.commandDrive} + ":\\pakpost-command")
            << c.setting;
        EXPECT_EQ(hostPathOf("Z:\\").value, c.zRoot) << c.setting;
        EXPECT_EQ(hostPathOf(std::string{c.commandDrive} + ":\\").value, home) << c.setting;
        EXPECT_EQ(currentDrive(), 'C') << c.setting;
    }
}

// With every letter given to the user's directories the command processor has no drive,
// and its DOS path is its full path on C:.
TEST_F(DosDirTest, withEveryLetterTakenTheCommandProcessorIsNamedByItsFullPath) {
    std::string setting;
    // C is left out because it stays the host root whatever the setting says; the other 25 letters
    // all show the temporary directory.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (letter != 'C') setting += std::string{letter} + "=" + tmp.str() + ";";
    setenv("PAKPOST_DRIVES", setting.c_str(), 1);
    initDrives();
    // The number 0, not the digit '0', stands for no drive.
    EXPECT_EQ(commandProcessorDrive(), 0);
    EXPECT_EQ(defaultCommandProcessor(),
              dosPathOfHost(commandProcessorHome(runningProgramDirectory()) + "/pakpost-command"));
    EXPECT_EQ(hostPathOf("Z:\\").value, tmp.str());
}

} // namespace
