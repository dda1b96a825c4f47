// Find first / find next on real temporary directories.
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/dos_fixture.h"
#include "platform/dosfs/dos_files.h"

using namespace platform;

namespace {

struct Found {
    std::string name;
    std::uint8_t attr;
    bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Found& f) {
    return out << f.name << "/0x" << std::hex << int(f.attr) << std::dec;
}

// Every entry a search reports, and the code that ended it.
struct Search {
    std::vector<Found> found;
    DosError first = DosError::none;
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Found& f : found) out.push_back(f.name);
        return out;
    }
};

Search searchAll(const std::string& path, std::uint8_t mask) {
    Search s;
    SearchRec rec;
    s.first = findFirst(path, mask, rec);
    for (DosError e = s.first; e == DosError::none; e = findNext(rec)) s.found.push_back({rec.name, rec.attr});
    return s;
}

using Names = std::vector<std::string>;

class DosSearch : public DosDirTest {
protected:
    bool xattrs = false;
    void SetUp() override {
        DosDirTest::SetUp();
        for (const char* name : {"file.p02", "file.p01", "file.p0a", "FILE.ZIP", "antenna_.p01",
                                 "readme", ".profile", "file.7pl.bak"})
            make(name);
        makeDir("Downloads");
        makeDir(".cache");
        make("ro.txt");
        chmod(host("ro.txt").c_str(), 0444);
        xattrs = tmpKeepsUserXattrs(host("readme"));
        DosResult<std::uint16_t> swap = createFile("hidden.swp", attrHidden | attrSystem);
        ASSERT_TRUE(swap.ok());
        closeFile(swap.value);
    }
};

TEST_F(DosSearch, everyNameComesInHostByteOrderAfterTheDotEntries) {
    Names expected = {".", "..", "DOWNLOAD", "FILE.ZIP", "ANTENNA_.P01", "FILE_7PL.BAK", "FILE.P01",
                      "FILE.P02", "FILE.P0A", "README", "RO.TXT"};
    if (!xattrs) expected.insert(expected.begin() + 9, "HIDDEN.SWP");
    EXPECT_EQ(searchAll("*.*", attrDirectory).names(), expected);
}

TEST_F(DosSearch, theMaskAddsHiddenSystemAndDirectoryEntriesToOrdinaryFiles) {
    std::uint8_t dir = attrDirectory, arc = attrArchive;
    EXPECT_EQ(searchAll("*.*", 0x21).found.size(), xattrs ? 8u : 9u);
    EXPECT_EQ(searchAll("*.*", 0).found.size(), xattrs ? 8u : 9u);
    EXPECT_EQ(searchAll("*.*", 0x31).found.size(), xattrs ? 11u : 12u);
    EXPECT_EQ(searchAll("D*.*", 0x21).found, std::vector<Found>{});
    EXPECT_EQ(searchAll("D*.*", 0x10).found, (std::vector<Found>{{"DOWNLOAD", dir}}));
    EXPECT_EQ(searchAll("RO.*", 0).found, (std::vector<Found>{{"RO.TXT", std::uint8_t(arc | attrReadOnly)}}));
    if (!xattrs) GTEST_SKIP() << "no user extended attributes here: hidden and system are not kept";
    std::uint8_t hiddenSystem = attrHidden | attrSystem | attrArchive;
    EXPECT_EQ(searchAll("HIDDEN.*", 0x21).first, DosError::noMoreFiles);
    EXPECT_EQ(searchAll("HIDDEN.*", attrHidden).first, DosError::noMoreFiles);   // system is not asked for
    EXPECT_EQ(searchAll("HIDDEN.*", 0x06).found, (std::vector<Found>{{"HIDDEN.SWP", hiddenSystem}}));
    EXPECT_EQ(searchAll("hidden.swp", attrAnyFile).found, (std::vector<Found>{{"HIDDEN.SWP", hiddenSystem}}));
}

TEST_F(DosSearch, partFilePatternsMeetTheEncodersLowerCaseNames) {
    struct Case {
        std::string pattern;
        Names names;
    };
    const Case cases[] = {
        {"FILE.P??", {"FILE.P01", "FILE.P02", "FILE.P0A"}},
        {"FILE.P01", {"FILE.P01"}},
        {"ANTENNA DESIGN V2.P??", {"ANTENNA_.P01"}},
        {"antenna_design_v2.p??", {"ANTENNA_.P01"}},
        {"*", {"README"}},
        {"*.", {"README"}},
        {"C:.\\DOWNLOADS\\..\\FILE.P0?", {"FILE.P01", "FILE.P02", "FILE.P0A"}},
    };
    for (const Case& c : cases) EXPECT_EQ(searchAll(c.pattern, 0x21).names(), c.names) << c.pattern;
}

TEST_F(DosSearch, aSearchReportsSizeAndPackedLocalTime) {
    make("dated.bin", std::string(1234, 'x'));
    std::tm when{};
    when.tm_year = 95, when.tm_mon = 2, when.tm_mday = 5, when.tm_hour = 14, when.tm_min = 7;
    when.tm_sec = 31, when.tm_isdst = -1;
    timespec times[2] = {{mktime(&when), 0}, {mktime(&when), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, host("dated.bin").c_str(), times, 0), 0);
    SearchRec rec;
    ASSERT_EQ(findFirst("DATED.BIN", attrAnyFile, rec), DosError::none);
    EXPECT_EQ(rec.size, 1234);
    EXPECT_EQ(rec.time, std::uint32_t((15 << 9 | 3 << 5 | 5) << 16 | (14 << 11 | 7 << 5 | 15)));
    ASSERT_EQ(findFirst("DOWNLOADS", attrAnyFile, rec), DosError::none);   // a directory counts
    EXPECT_EQ(rec.size, 0);
    EXPECT_STREQ(rec.name, "DOWNLOAD");
}

TEST_F(DosSearch, nothingFoundGivesTheCodeDosGives) {
    struct Case {
        std::string path;
        std::uint8_t mask;
        DosError error;
    };
    const Case cases[] = {
        {"*.XYZ", 0x3F, DosError::noMoreFiles},        // a pattern: no more files
        {"NOTHERE.TXT", 0x3F, DosError::fileNotFound}, // a plain name: file not found
        {"NOWHERE\\*.*", 0x3F, DosError::pathNotFound},
        {"NOWHERE\\FILE.ZIP", 0x3F, DosError::pathNotFound},
        {"FILE.ZIP\\*.*", 0x3F, DosError::pathNotFound},
        {"Q:\\*.*", 0x3F, DosError::pathNotFound},
        {"*.*", attrVolume, DosError::noMoreFiles},    // there are no volume labels
        {"DOWNLOADS\\", 0x3F, DosError::fileNotFound}, // an empty pattern finds nothing
        {"README", 0x00, DosError::none},
        {"FILE.P01", 0x3F, DosError::none},
        {"DOWNLOADS", 0x3F, DosError::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(searchAll(c.path, c.mask).first, c.error) << c.path;
        EXPECT_EQ(searchFinds(c.path, c.mask), c.error) << c.path;
    }
    SearchRec rec;
    ASSERT_EQ(findFirst("FILE.P0A", 0, rec), DosError::none);
    EXPECT_EQ(findNext(rec), DosError::noMoreFiles);
    EXPECT_EQ(findNext(rec), DosError::noMoreFiles);
}

TEST_F(DosSearch, aRootHasNoDotEntriesAndASubdirectoryHasBoth) {
    makeDir("drive/sub");
    make("drive/one.txt");
    setenv("PAKPOST_DRIVES", ("D=" + host("drive")).c_str(), 1);
    initDrives();
    EXPECT_EQ(searchAll("D:\\*.*", 0x10).names(), (Names{"ONE.TXT", "SUB"}));
    EXPECT_EQ(searchAll("D:\\SUB\\*.*", 0x10).names(), (Names{".", ".."}));
    EXPECT_EQ(searchAll("D:\\SUB\\..", 0x10).names(), (Names{".."}));
    EXPECT_EQ(searchAll("D:\\..", 0x10).first, DosError::fileNotFound);
}

TEST_F(DosSearch, aProgramIsFoundUnderItsDosName) {
    makeProgram("7plus");
    Search s = searchAll("7PLUS.EXE", attrAnyFile);
    EXPECT_EQ(s.first, DosError::none);
    EXPECT_EQ(s.found.size(), 1u);
}

} // namespace

namespace {

// Every record a search gives, with all it reports.
std::vector<std::string> records(SearchRec& rec, DosError first) {
    std::vector<std::string> out;
    for (DosError e = first; e == DosError::none; e = findNext(rec))
        out.push_back(std::string(rec.name) + " " + std::to_string(rec.attr) + " " +
                      std::to_string(rec.size) + " " + std::to_string(rec.time) + " #" +
                      std::to_string(rec.namesake));
    out.push_back(std::to_string(int(first)));
    return out;
}

// The plain directories, as the selector's directory pass keeps them (where no file
// is reported, nothing found may end the search).
std::vector<std::string> directoriesOf(const std::vector<std::string>& all) {
    std::vector<std::string> out;
    for (const std::string& r : all)
        if (r.find(" 16 ") != std::string::npos) out.push_back(r);
    return out;
}

} // namespace

// A directory read once reports, search after search, what find-first reports; a
// search for directories finds them all (a link to one among them), however many
// entries the directory holds.
TEST_F(DosSearch, aDirectoryReadOnceReportsWhatFindFirstReports) {
    makeDir("many/sub");
    for (int i = 0; i < 2100; ++i)
        make("many/entry-" + std::to_string(i) + ".txt", std::string(std::size_t(i % 7), 'x'));
    symlink("sub", host("many/link-to-sub").c_str());
    symlink("entry-1.txt", host("many/link-to-file").c_str());
    struct Case {
        const char* path;
        std::uint8_t mask;
    };
    const Case passes[] = {
        {"*.*", 0x10}, {"*.*", 0x21}, {"FILE.P??", 0x27}, {"*.*", 0x06}, {"README", 0x21},
        {"MANY\\*.*", 0x10}, {"MANY\\ENTRY-1*.*", 0x21}, {"MANY\\*.*", 0x37},
    };
    DirectoryFacts facts;
    for (SearchFor what : {SearchFor::directories, SearchFor::matches})
        for (const Case& c : passes) {
            SearchRec plain, kept;
            std::vector<std::string> expected = records(plain, findFirst(c.path, c.mask, plain));
            std::vector<std::string> got =
                records(kept, findFirst(c.path, c.mask, kept, facts, what));
            if (what == SearchFor::directories) {
                EXPECT_EQ(directoriesOf(got), directoriesOf(expected)) << c.path;
            } else {
                EXPECT_EQ(got, expected) << c.path;
            }
        }
}

// The hidden and system marks are the program's own, on files of their owner alone: a
// search reads them there, and takes every other entry's attributes from its mode, even
// when another program left the same extended attribute on it.
TEST_F(DosSearch, hiddenAndSystemCountOnlyOnAFileOfItsOwnerAlone) {
    if (!xattrs) GTEST_SKIP() << "no user extended attributes here: hidden and system are not kept";
    const std::uint8_t arc = attrArchive, marked = attrArchive | attrHidden | attrSystem;
    struct Case {
        const char* name;
        mode_t mode;
        std::uint8_t attr;
    };
    const Case cases[] = {
        {"mine.swp", 0600, marked}, {"shared.swp", 0644, arc}, {"group.swp", 0640, arc}};
    for (const Case& c : cases) {
        make(c.name);
        chmod(host(c.name).c_str(), c.mode);
        ASSERT_EQ(setxattr(host(c.name).c_str(), "user.DOSATTRIB", "0x06", 4, 0), 0);
        std::string dosName = dosNameOf(c.name);
        EXPECT_EQ(searchAll(dosName, attrAnyFile).found, (std::vector<Found>{{dosName, c.attr}}))
            << c.name;
        EXPECT_EQ(getAttributes(dosName).value, c.attr) << c.name;
    }
    // Marking a file makes it its owner's alone, so that the mark counts.
    make("plain.txt");
    chmod(host("plain.txt").c_str(), 0644);
    ASSERT_EQ(setAttributes("PLAIN.TXT", attrHidden), DosError::none);
    EXPECT_EQ(getAttributes("PLAIN.TXT").value, attrArchive | attrHidden);
    struct stat st {};
    ASSERT_EQ(stat(host("plain.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A directory read once looks at an entry only when a search comes to it: one removed
// after find-first and before its turn is passed over, and so a search stopped early
// (a list that no longer fits) has looked at nothing past where it stopped.
TEST_F(DosSearch, aDirectoryReadOnceLooksAtAnEntryOnlyWhenItsTurnComes) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        make(std::string("later/") + name);
    DirectoryFacts facts;
    SearchRec rec;
    ASSERT_EQ(findFirst("LATER\\*.TXT", 0x21, rec, facts, SearchFor::matches), DosError::none);
    EXPECT_STREQ(rec.name, "A.TXT");
    std::filesystem::remove(host("later/b.txt"));
    ASSERT_EQ(findNext(rec), DosError::none);
    EXPECT_STREQ(rec.name, "C.TXT");
    EXPECT_EQ(findNext(rec), DosError::noMoreFiles);
}
