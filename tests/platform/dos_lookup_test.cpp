// Resolving DOS paths to host entries on a real temporary directory.
#include <string>

#include "platform/dos_fixture.h"
#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/internal/dos_host.h"

using namespace platform;

namespace {

class DosLookup : public DosDirTest {
protected:
    void SetUp() override {
        DosDirTest::SetUp();
        make("antenna_design_v2.zip");
        make("My Report (v2).tar.gz");
        make("Mixed.Txt");
        make("AAAAAAAA_1.txt");
        make("aaaaaaaa.txt");
        make("longname2.txt");
        make("longname1.txt");
        make("sub/inner.txt");
        make("data");
        make("DATA/x.txt");
        makeProgram("7plus");
        make("notexec");
        make(".hidden rc");
    }
};

TEST_F(DosLookup, eachComponentIsFoundByTheFirstRuleThatFindsIt) {
    struct Case {
        std::string dosPath, hostRelative;
    };
    const Case cases[] = {
        {"antenna_design_v2.zip", "antenna_design_v2.zip"},   // the host name
        {"ANTENNA_DESIGN_V2.ZIP", "antenna_design_v2.zip"},   // ignoring case
        {"ANTENNA_.ZIP", "antenna_design_v2.zip"},            // the DOS name
        {"antenna design v2.zip", "antenna_design_v2.zip"},   // its DOS name
        {"MY_REPOR.GZ", "My Report (v2).tar.gz"},
        {"MIXED.TXT", "Mixed.Txt"},
        // Equal DOS names: ignoring case beats the DOS name, even when the other entry
        // comes first in byte order; among DOS names the first in byte order wins.
        {"AAAAAAAA.TXT", "aaaaaaaa.txt"},
        {"LONGNAME.TXT", "longname1.txt"},
        {"7PLUS.EXE", "7plus"},                               // a program under its stem
        {"7plus.com", "7plus"},
        {"SUB\\INNER.TXT", "sub/inner.txt"},
        {"sub/inner.txt", "sub/inner.txt"},
        {".\\SUB\\..\\SUB\\.\\INNER.TXT", "sub/inner.txt"},
        {"data\\X.TXT", "DATA/x.txt"},                        // a directory is wanted on the way
        {".hidden rc", ".hidden rc"},                          // outside the DOS view, but reachable
        {"SUB\\", "sub"},
    };
    for (const Case& c : cases) {
        DosResult<std::string> found = hostPathOf(c.dosPath);
        EXPECT_EQ(found.error, DosError::none) << c.dosPath;
        EXPECT_EQ(found.value, host(c.hostRelative)) << c.dosPath;
    }
}

TEST_F(DosLookup, failuresTellAMissingFileFromAMissingDirectory) {
    struct Case {
        std::string dosPath;
        DosError error;
    };
    const Case cases[] = {
        {"NOTHERE.TXT", DosError::fileNotFound},
        {"NOTEXEC.EXE", DosError::fileNotFound},   // the stem rule wants an executable
        {"SUB\\NOTHERE.TXT", DosError::fileNotFound},
        {"NOWHERE\\INNER.TXT", DosError::pathNotFound},
        {"MIXED.TXT\\INNER.TXT", DosError::pathNotFound},
        {"Q:\\FILE.ZIP", DosError::pathNotFound},   // an invalid drive where a path is expected
    };
    for (const Case& c : cases) EXPECT_EQ(hostPathOf(c.dosPath).error, c.error) << c.dosPath;
}

TEST_F(DosLookup, aHostPathAndTheNamesASearchReportsReachTheSameFile) {
    std::string weird = host("My Report (v2).tar.gz");
    EXPECT_EQ(hostPathOf(weird).value, weird);
    EXPECT_EQ(dosPathOfHost("/srv/x y/My File.zip"), "C:\\srv\\x y\\My File.zip");
    std::string dos = dosPathOfHost(weird);
    EXPECT_EQ(dos.substr(0, 3), "C:\\");
    EXPECT_EQ(dos.find('/'), std::string::npos);
    EXPECT_EQ(hostPathOf(dos).value, weird);
    EXPECT_EQ(hostPathOf(fullPath("My Report (v2).tar.gz")).value, weird);
    std::string backslashed = make("back\\slash.txt");
    EXPECT_EQ(dosPathOfHost(backslashed), dosPathOfHost(tmp.str()) + "\\BACK_SLA.TXT");
    EXPECT_EQ(dosPathOfHost("/"), "C:\\");
    EXPECT_EQ(hostPathOf(dosPathOfHost(backslashed)).value, backslashed);
}

TEST_F(DosLookup, fullPathExpandsAsTheRunTimeDidWithDosNamesOfWhatExists) {
    std::string here = currentDirectory(0).value;
    struct Case {
        std::string path, expected;
    };
    const Case cases[] = {
        {"My Report (v2).tar.gz", here + "\\MY_REPOR.GZ"},
        {"sub\\..\\new file.txt", here + "\\NEW FILE.TXT"},
        {"nope\\..\\Mixed.Txt", here + "\\MIXED.TXT"},
        {"nope\\deeper.txt", here + "\\NOPE\\DEEPER.TXT"},
        {"7plus.exe", here + "\\7PLUS.EXE"},
        {".", here},
        {"\\", "C:\\"},
        {"C:/tmp/..", "C:\\"},
        {"c:\\..\\..", "C:\\"},
        {"Q:foo\\bar", "Q:\\FOO\\BAR"},
    };
    for (const Case& c : cases) EXPECT_EQ(fullPath(c.path), c.expected) << c.path;
}

TEST_F(DosLookup, aNewFileKeepsTheNameGivenAndAnExistingOneIsReached) {
    EXPECT_EQ(hostPathForCreate("new File.out").value, host("new File.out"));
    EXPECT_EQ(hostPathForCreate("SUB\\NEW.OUT").value, host("sub/NEW.OUT"));
    EXPECT_EQ(hostPathForCreate("mixed.txt").value, host("Mixed.Txt"));
    EXPECT_EQ(hostPathForCreate("NOWHERE\\NEW.OUT").error, DosError::pathNotFound);
    // An empty upload file name leaves a path ending in a separator: nothing to create.
    EXPECT_EQ(hostPathForCreate("SUB\\").error, DosError::pathNotFound);
}

// Texts the layer itself gave out lead back to where they came from, even where two
// directories share a DOS name and the plain rule would take the first of them.
TEST_F(DosLookup, aShownDirectoryLeadsBackThroughEqualDosNames) {
    make("projects-2023/FILE.ZIP");
    make("projects-2024/FILE.ZIP");
    makeDir("work");
    ASSERT_EQ(changeDirectory("projects-2024"), DosError::none);
    std::string start = currentDirectory(0).value;
    std::string source = fullPath("file.zip");
    EXPECT_EQ(source, start + "\\FILE.ZIP");
    EXPECT_EQ(start.substr(start.size() - 9), "\\PROJECTS");
    ASSERT_EQ(changeDirectory("..\\WORK"), DosError::none);
    EXPECT_EQ(hostPathOf(source).value, host("projects-2024/FILE.ZIP"));
    ASSERT_EQ(changeDirectory(start), DosError::none);
    EXPECT_EQ(std::filesystem::current_path(), tmp / "projects-2024");
}

// A child program's layer takes the places its parent had shown from the setting that
// EXEC hands down, so a full DOS path the parent gave it leads to the same directory.
TEST_F(DosLookup, placesHandedDownByAParentLeadThroughEqualDosNames) {
    make("projects-2023/FILE.ZIP");
    make("projects-2024:7/FILE.ZIP");   // a ':' and digits in a host name do not confuse the setting
    std::string source = currentDirectory(0).value + "\\PROJECTS\\FILE.ZIP";
    EXPECT_EQ(hostPathOf(source).value, host("projects-2023/FILE.ZIP")) << "the plain rule: first in byte order";
    std::string path = host("projects-2024:7").substr(1);
    std::string setting = "C" + std::to_string(path.size()) + ":" + path;
    setenv(placesVariable, (setting + "Cx:broken").c_str(), 1);
    initDrives();
    unsetenv(placesVariable);
    EXPECT_EQ(hostPathOf(source).value, host("projects-2024:7/FILE.ZIP"));
    EXPECT_EQ(placesSetting().substr(0, setting.size()), setting) << "newest first, written as it was read";
}

TEST_F(DosLookup, theNullDeviceIsFoundInAnyDirectory) {
    for (const char* path : {"NUL", "nul", "C:\\NOWHERE\\NUL", "SUB/NUL", "nul.", "NUL.TXT", "sub\\nul.out"})
        EXPECT_EQ(hostPathOf(path).value, "/dev/null") << path;
    for (const char* path : {"NULL", "NUL_.TXT", "..", "."})
        EXPECT_NE(hostPathOf(path).value, "/dev/null") << path;
}

} // namespace
