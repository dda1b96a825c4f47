// The part files: the base name, the part names, the number an extension holds, and the
// count of the parts in the work directory.
#include "job/part_files.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "assembly_fixture.h"

namespace {

struct CountCase {
    std::vector<std::string> files;
    int count;
};

TEST_F(Assembly, CountPartsFindsOnePartOrTheNumberedOnes) {
    const CountCase cases[] = {
        {{}, 0},
        {{"file.7pl"}, 1},
        {{"file.7pl", "file.p01", "file.p02"}, 1},
        {{"file.p01", "file.p02", "file.p04"}, 3},
        {{"FILE.P01", "file.p0A", "file.pff"}, 3},
        {{"file.p00"}, 0},
        {{"file.p0g", "file.pg1", "file.p1"}, 0},
        {{"file.pa1", "file.p1b"}, 2},
        {{"other.p01", "file.txt"}, 0},
        {{"file.p01/"}, 0}, // a directory does not count
    };
    for (const CountCase& c : cases) {
        fs::remove_all(work);
        fs::create_directories(work);
        for (const std::string& name : c.files) {
            if (name.back() == '/')
                fs::create_directories(work / name);
            else
                writeFile(work / name, "x\n");
        }
        EXPECT_EQ(countParts("FILE"), c.count) << ::testing::PrintToString(c.files);
        expectBackInStart();
    }
}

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

TEST(PartNames, PartNumberOfAName) {
    const std::pair<const char*, int> cases[] = {
        {"FILE.P01", 1}, {"FILE.P0A", 10}, {"file.p0c", 12}, {"FILE.PFF", 255}, {"FILE.P00", 0},
        {"FILE.P0G", 0}, {"FILE.P1", 0},   {"FILE.P", 0},    {"FILE", 0},       {"FILE.X1F", 31},
    };
    for (auto [name, number] : cases)
        EXPECT_EQ(partNumberOf(name), number) << name;
}
} // namespace
