/*
 * Checks the helpers that add or strip a path's final separator or cut it back to its parent, and
 * the step that splits a typed mask into a directory and a search pattern. The helper tests are
 * tables of input and expected output. The mask tests need a running platform with a drive D:,
 * because a mask that names only a drive is resolved through that drive's current directory.
 */
#include <gtest/gtest.h>

#include <string>

#include "selector/paths.h"
#include "selector/session.h"
#include "selector_support.h"

namespace {

struct PathCase {
    std::string in, out;
};

TEST(PathHelpers, WithBackslash) {
    const PathCase cases[] = {
        {"", "\\"},
        {"C:\\", "C:\\"},
        {"C:\\A", "C:\\A\\"},
        {"C:/A/", "C:/A/"},
        {"A:", "A:\\"},
        // Cut to 80 first; the "\" then no longer fits.
        {std::string(85, 'X'), std::string(80, 'X')},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(withBackslash(c.in).str(), c.out) << c.in;
}

TEST(PathHelpers, WithoutBackslash) {
    // Only one separator goes: a path ending in two keeps the first.
    const PathCase cases[] = {
        {"", ""},          {"C:\\A\\", "C:\\A"},     {"C:\\A", "C:\\A"},
        {"C:/A/", "C:/A"}, {"C:\\A\\\\", "C:\\A\\"},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(withoutBackslash(c.in).str(), c.out) << c.in;
}

TEST(PathHelpers, ParentDirectory) {
    // A final separator is not a level of its own, so "C:\A\B\" and "C:\A\B" have the same parent.
    // A root and a bare name have none and give an empty string.
    const PathCase cases[] = {
        {"C:\\A\\B\\", "C:\\A\\"},
        {"C:\\A\\", "C:\\"},
        {"C:\\A\\B", "C:\\A\\"},
        {"C:\\", ""},
        {"NAME", ""},
        {"D:/HAM/SUB/", "D:/HAM/"},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(parentDirectory(c.in).str(), c.out) << c.in;
}

struct MaskCase {
    std::string mask, dir, pattern;
};

class SplitMask : public ::testing::Test {
  protected:
    // The member d is built before SetUp runs, so D: is already mounted when the selector starts.
    void SetUp() override {
        startSelectorForTests();
        d.directory("HAM");
    }
    DriveD d;
};

TEST_F(SplitMask, RulesInTheirOrder) {
    // DriveD leaves D: at its root; the two rows with a bare D: below expect HAM instead.
    ASSERT_EQ(platform::changeDirectory("D:\\HAM"), DosError::none);
    // The pattern is cut to 12 characters, the length of an 8.3 name: ANTENNADESIGN.ZIP becomes
    // ANTENNADESIG.
    const MaskCase cases[] = {
        {"*.*", "C:\\HOME\\", "*.*"},
        {"*.TXT", "C:\\HOME\\", "*.TXT"},
        {"C:\\TMP\\", "C:\\TMP\\", "*.*"},
        {"C:/TMP/", "C:/TMP/", "*.*"},
        {"C:\\TMP\\*.TXT", "C:\\TMP\\", "*.TXT"},
        {"C:/TMP/X?.*", "C:/TMP/", "X?.*"},
        {"SUB\\*.TXT", "SUB\\", "*.TXT"},
        {"\\X.TXT", "\\", "X.TXT"},
        {"C:\\TMP\\ANTENNADESIGN.ZIP", "C:\\TMP\\", "ANTENNADESIG"},
        // A drive and a colon: that drive's current directory, upper-cased letter.
        {"D:*.TXT", "D:\\HAM\\", "*.TXT"},
        {"d:", "D:\\HAM\\", ""},
        // A drive whose directory cannot be read lists the start directory.
        {"Q:*.*", "C:\\HOME\\", "*.*"},
        // A colon elsewhere: no directory part at all.
        {"AB:X", "", "AB:X"},
    };
    for (const MaskCase& c : cases) {
        SelectorPage p;
        p.startDir = "C:\\HOME";
        p.mask = c.mask;
        splitMask(p);
        EXPECT_EQ(p.dir.str(), c.dir) << c.mask;
        EXPECT_EQ(p.pattern.str(), c.pattern) << c.mask;
    }
}

TEST_F(SplitMask, StartDirOfARootKeepsOneBackslash) {
    SelectorPage p;
    // This start directory already ends in a backslash, unlike C:\HOME above, so none may be
    // added.
    p.startDir = "D:\\";
    p.mask = "*.*";
    splitMask(p);
    EXPECT_EQ(p.dir.str(), "D:\\");
}

} // namespace
