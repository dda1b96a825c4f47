// The part files: the base name, the part names, the number an extension holds, and the
// part files found in the work directory.
#include "job/part_files.h"
#include "job/part_set.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "assembly_fixture.h"

namespace {

// Checks how part files are named and found. The search test fills an empty work directory for
// each case, makes it the current directory and compares the names that come back, in order; the
// other tests go from a source path to a base name and part names, and from a part name back to
// its number.
struct FindCase {
    std::vector<std::string> files;
    std::vector<std::string> found; // DOS names, the one-part file first
};

TEST_F(Assembly, TheOnePartFileAndTheNumberedOnesAreFound) {
    const FindCase cases[] = {
        {{}, {}},
        {{"file.7pl"}, {"FILE.7PL"}},
        {{"file.7pl", "file.p01", "file.p02"}, {"FILE.7PL", "FILE.P01", "FILE.P02"}},
        {{"file.p01", "file.p02", "file.p04"}, {"FILE.P01", "FILE.P02", "FILE.P04"}},
        {{"FILE.P01", "file.p0A", "file.pff"}, {"FILE.P01", "FILE.P0A", "FILE.PFF"}},
        {{"file.p00"}, {}},
        {{"file.p0g", "file.pg1", "file.p1"}, {}},
        {{"file.pa1", "file.p1b"}, {"FILE.P1B", "FILE.PA1"}},
        {{"other.p01", "file.txt"}, {}},
        {{"file.p01/"}, {}}, // a directory does not count
    };
    for (const FindCase& c : cases) {
        // Start each case from an empty directory, or files of the case before would be found too.
        fs::remove_all(work);
        fs::create_directories(work);
        for (const std::string& name : c.files) {
            if (name.back() == '/')
                fs::create_directories(work / name);
            else
                writeFile(work / name, "x\n");
        }
        encoderRan();
        // The search is given a base name without a directory, so the work directory has to be the
        // current one.
        ASSERT_EQ(platform::changeDirectory(platform::dosPathOfHost(work.string())),
                  DosError::none);
        std::vector<std::string> names;
        for (const FoundPart& part : findPartFiles("FILE", encoderStart))
            names.push_back(part.name);
        EXPECT_EQ(names, c.found) << ::testing::PrintToString(c.files);
    }
}

// The base name ends at the first dot after the last separator, so file.tar.gz gives FILE. Part
// numbers become two hexadecimal digits: 10 is 0A and 255 is FF.
TEST(PartNames, BaseNameAndPartNames) {
    EXPECT_EQ(partBaseName("C:\\HAM\\FILE.ZIP"), "FILE");
    EXPECT_EQ(partBaseName("C:\\HAM.DIR\\FILE.ZIP"), "FILE");
    EXPECT_EQ(partBaseName("C:/ham.dir/file.tar.gz"), "FILE");
    EXPECT_EQ(partBaseName("noext"), "NOEXT");
    EXPECT_EQ(partBaseName(""), "");
    EXPECT_EQ(singlePartName("FILE"), "FILE.7PL");
    EXPECT_EQ(numberedPartName("FILE", 1), "FILE.P01");
    EXPECT_EQ(numberedPartName("FILE", 10), "FILE.P0A");
    EXPECT_EQ(numberedPartName("FILE", 255), "FILE.PFF");
}

// Zero stands for no usable number, which also covers P00. The letter before the two digits is not
// checked: X1F gives 1 * 16 + 15 = 31.
TEST(PartNames, PartNumberOfAName) {
    const std::pair<const char*, int> cases[] = {
        {"FILE.P01", 1}, {"FILE.P0A", 10}, {"file.p0c", 12}, {"FILE.PFF", 255}, {"FILE.P00", 0},
        {"FILE.P0G", 0}, {"FILE.P1", 0},   {"FILE.P", 0},    {"FILE", 0},       {"FILE.X1F", 31},
    };
    for (auto [name, number] : cases)
        EXPECT_EQ(partNumberOf(name), number) << name;
}
} // namespace
