// Lookups and searches while the layer keeps directory listings between them: its own
// changes show at once, and every change after an event where the world may have
// changed behind the program, on real temporary directories.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos_fixture.h"
#include "platform/dosfs/dos_files.h"
#include "platform/process/exec.h"
#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"

using namespace platform;

namespace {

using Names = std::vector<std::string>;

Names searchNames(const std::string& pattern) {
    Names names;
    SearchRec rec;
    for (DosError e = findFirst(pattern, 0, rec); e == DosError::none; e = findNext(rec))
        names.push_back(rec.name);
    return names;
}

// The host file a DOS name opens, by what it holds.
std::string opened(const std::string& dosName) {
    DosResult<std::uint16_t> handle = openFile(dosName, OpenMode::read);
    if (!handle.ok()) return "not found";
    char text[32] = {};
    DosResult<std::uint32_t> got = readFile(handle.value, text, sizeof text - 1);
    closeFile(handle.value);
    return std::string(text, got.value);
}

class KeptListing : public DosDirTest {
  protected:
    void SetUp() override {
        DosDirTest::SetUp();
        make("b.txt", "b");
        make("d.txt", "d");
        make("f.txt", "f");
        // The listing is read and kept from here on.
        ASSERT_EQ(searchNames("*.*"), (Names{"B.TXT", "D.TXT", "F.TXT"}));
    }
    void createHere(const std::string& dosName, const std::string& text) {
        DosResult<std::uint16_t> handle = createFile(dosName, 0);
        ASSERT_TRUE(handle.ok());
        writeFile(handle.value, text.data(), std::uint32_t(text.size()));
        closeFile(handle.value);
    }
};

// Entries made and removed by the layer land before, between and after the kept ones
// (a search gives the byte order of host names); each name still leads to its own file.
TEST_F(KeptListing, theLayersOwnCreatesAndDeletesShowAtOnce) {
    struct Step {
        const char* create; // a name to create (it keeps its case), or nullptr
        const char* remove; // a DOS name to delete, or nullptr
        Names listed;
    };
    const Step steps[] = {
        {"a.txt", nullptr, {"A.TXT", "B.TXT", "D.TXT", "F.TXT"}},
        {"e.txt", nullptr, {"A.TXT", "B.TXT", "D.TXT", "E.TXT", "F.TXT"}},
        {"g.txt", nullptr, {"A.TXT", "B.TXT", "D.TXT", "E.TXT", "F.TXT", "G.TXT"}},
        {nullptr, "B.TXT", {"A.TXT", "D.TXT", "E.TXT", "F.TXT", "G.TXT"}},
        {nullptr, "A.TXT", {"D.TXT", "E.TXT", "F.TXT", "G.TXT"}},
        {"c.txt", "G.TXT", {"C.TXT", "D.TXT", "E.TXT", "F.TXT"}},
    };
    for (const Step& step : steps) {
        if (step.create) createHere(step.create, std::string(step.create).substr(0, 1) + "!");
        if (step.remove) {
            ASSERT_EQ(deleteFile(step.remove), DosError::none) << step.remove;
            SearchRec rec;
            EXPECT_EQ(findFirst(step.remove, attrAnyFile, rec), DosError::fileNotFound);
        }
        EXPECT_EQ(searchNames("*.*"), step.listed);
    }
    // The files kept from the start, by their lower-case host names.
    EXPECT_EQ(opened("D.TXT"), "d");
    EXPECT_EQ(opened("f.TXT"), "f");
    EXPECT_EQ(opened("C.TXT"), "c!");
    EXPECT_EQ(opened("B.TXT"), "not found");
}

// Each DOS name with the number that tells its namesakes apart, as a search gives them.
Names numberedNames(const std::string& pattern) {
    Names names;
    SearchRec rec;
    for (DosError e = findFirst(pattern, 0, rec); e == DosError::none; e = findNext(rec))
        names.push_back(std::string(rec.name) + "#" + std::to_string(rec.namesake));
    return names;
}

// Host names that share one DOS name are numbered in byte order; a kept listing that
// took the layer's creates and deletes numbers them as a fresh reading of the directory.
TEST_F(KeptListing, namesakesAreNumberedAsAFreshListingNumbersThem) {
    make("longname-b.txt", "1");
    make("longname-d.txt", "2");
    make("longname-f.txt", "3");
    forgetKeptListings();
    ASSERT_EQ(numberedNames("LONGNAME.*").size(), 3u);
    struct Step {
        const char* create; // a name to create, or nullptr
        const char* remove; // a DOS name to delete, or nullptr
        Names listed;
    };
    const Step steps[] = {
        {"longname-c", nullptr, {"LONGNAME.TXT#0", "LONGNAME#0", "LONGNAME.TXT#1", "LONGNAME.TXT#2"}},
        {nullptr, "LONGNAME.TXT", {"LONGNAME#0", "LONGNAME.TXT#0", "LONGNAME.TXT#1"}},
        {"c.txt", "LONGNAME", {"LONGNAME.TXT#0", "LONGNAME.TXT#1"}},
    };
    for (const Step& step : steps) {
        if (step.create) createHere(step.create, "new");
        if (step.remove) {
            ASSERT_EQ(deleteFile(step.remove), DosError::none) << step.remove;
        }
        Names kept = numberedNames("LONGNAME.*");
        EXPECT_EQ(kept, step.listed);
        forgetKeptListings();
        EXPECT_EQ(numberedNames("LONGNAME.*"), kept);
    }
    // The second namesake, chosen as a list would show it, leads to its own file.
    ASSERT_EQ(rememberEntry("LONGNAME.TXT", 1), DosError::none);
    EXPECT_EQ(opened("LONGNAME.TXT"), "3");
}

// As the encoder does: a child program fills the directory, and the next search sees it.
TEST_F(KeptListing, whatAChildProgramMadeIsFoundRightAfterIt) {
    std::string touch = std::filesystem::exists("/usr/bin/touch") ? "/usr/bin/touch" : "/bin/touch";
    ASSERT_EQ(execProgram(dosPathOfHost(touch), "file.p01 file.p02"), 0);
    EXPECT_EQ(searchNames("FILE.P??"), (Names{"FILE.P01", "FILE.P02"}));
    EXPECT_EQ(opened("FILE.P02"), "");
    ASSERT_EQ(deleteFile("FILE.P01"), DosError::none);
    EXPECT_EQ(searchNames("FILE.P??"), (Names{"FILE.P02"}));
}

// An entry made beside the layer, by the host directly, shows after an event where the
// world may have changed behind the program (a key wait, a delay, a child program), and
// not before: between such events the listing is taken as it is, with the layer's own
// creates and deletes in it. (An entry that went is passed over as soon as a search
// reports it, as each is looked at then.)
TEST_F(KeptListing, anEntryMadeBesideTheLayerShowsAfterTheNextEvent) {
    ASSERT_EQ(deleteFile("D.TXT"), DosError::none);
    createHere("e.txt", "e!");
    const std::function<void()> events[] = {
        [] { delay(0); },
        [] {
            feedInput("x", 1);
            readKey();
        },
        [] { execProgram("/bin/true", ""); },
        [] { forgetKeptListings(); },
    };
    for (std::size_t i = 0; i < std::size(events); ++i) {
        writeFile(tmp / "c.txt", "c");
        std::filesystem::remove(host("f.txt"));
        EXPECT_EQ(searchNames("*.*"), (Names{"B.TXT", "E.TXT"})) << "event " << i;
        EXPECT_EQ(opened("C.TXT"), "not found") << "event " << i;
        events[i]();
        EXPECT_EQ(searchNames("*.*"), (Names{"B.TXT", "C.TXT", "E.TXT"})) << "event " << i;
        EXPECT_EQ(opened("C.TXT"), "c") << "event " << i;
        // Back as the listing was, and listed once more.
        std::filesystem::remove(host("c.txt"));
        make("f.txt", "f");
        ASSERT_EQ(searchNames("*.*"), (Names{"B.TXT", "E.TXT", "F.TXT"}));
    }
    // Replaced by a directory of the same name in the meantime.
    std::filesystem::remove_all(tmp.path);
    std::filesystem::create_directories(tmp.path);
    writeFile(tmp / "h.txt", "h");
    delay(0);
    EXPECT_EQ(searchNames("*.*"), (Names{"H.TXT"}));
    EXPECT_EQ(opened("B.TXT"), "not found");
}

} // namespace
