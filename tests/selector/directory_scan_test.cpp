/*
 * Reads directories through readDirectory and checks the linked list it builds: which entries the
 * mask, the pattern and the options let in, their order, and what remains when the heap runs
 * short. The fixture's drive D: stands on host files; read() lists one directory into the page s,
 * and names() turns the list into strings to compare. Reading takes a pass for directories and
 * then one for files, so directories come first. Options must be set before read(), and a test of
 * short memory makes its files, then fills the heap, then reads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/memory/memory.h"
#include "selector/directory_scan.h"
#include "selector/session.h"
#include "selector_support.h"

namespace {

using Names = std::vector<std::string>;

class DirectoryScan : public ::testing::Test {
  protected:
    void SetUp() override { startSelectorForTests(); }
    // freeList has to accept an empty list: it meets one here after a test that has freed its own,
    // and in a test's first read().
    void TearDown() override { freeList(s.list); }

    // Gives back the entries of an earlier read, so that one test can list several times.
    // s.lowMemory is not reset, which lets a test set it beforehand.
    void read(const std::string& dir, const std::string& pattern = "*.*") {
        freeList(s.list);
        s.dir = dir;
        s.pattern = pattern;
        readDirectory(g, s);
    }

    Names names() const {
        Names out;
        for (FileEntry* e = s.list.head; e; e = e->next)
            out.push_back(entryName(*e));
        return out;
    }

    DriveD d;
    SelectorGeometry g;
    SelectorPage s;
    HeapFiller heap;
};

TEST_F(DirectoryScan, DirectoriesFirstThenFilesWithCountsAndReadingOrder) {
    d.directory("work/sub");
    d.directory("work/older");
    d.file("work/b.txt", 100);
    d.file("work/a.dat", 23);
    read("D:\\WORK\\");
    // The entries were made in another order; within each group they come sorted, with ".." ahead
    // of the other directories.
    EXPECT_EQ(names(), (Names{"..", "OLDER", "SUB", "A.DAT", "B.TXT"}));
    EXPECT_EQ(s.list.count, 5);
    // ".." counts as a directory, so three of the five are directories. The bytes are those of the
    // two files, 100 + 23.
    EXPECT_EQ(s.list.dirCount, 3);
    EXPECT_EQ(s.list.totalBytes, 123);
    int n = 0;
    // dosIndex counts from 1 and runs on from the directories into the files.
    for (FileEntry* e = s.list.head; e; e = e->next)
        EXPECT_EQ(e->dosIndex, ++n);
    EXPECT_EQ(s.list.tail->name.str(), "B");
    EXPECT_EQ(s.list.tail->ext.str(), "TXT");
    EXPECT_EQ(s.list.tail->attr, 0x20);
    EXPECT_EQ(s.list.head->attr, 0x10);
    EXPECT_FALSE(s.lowMemory);
}

TEST_F(DirectoryScan, ARootHasNoParentEntry) {
    d.directory("sub");
    d.file("x.txt");
    read("D:\\");
    EXPECT_EQ(names(), (Names{"SUB", "X.TXT"}));
}

TEST_F(DirectoryScan, APatternStillListsEverySubdirectory) {
    d.directory("work/sub");
    d.directory("work/pics.jpg");
    d.file("work/a.txt");
    d.file("work/b.dat");
    // PICS.JPG does not match *.TXT and is listed all the same, because the pattern applies to
    // files alone; of those only A.TXT is left.
    read("D:\\WORK\\", "*.TXT");
    EXPECT_EQ(names(), (Names{"..", "PICS.JPG", "SUB", "A.TXT"}));
    EXPECT_EQ(s.list.count - s.list.dirCount, 1);
}

TEST_F(DirectoryScan, MasksAndOptionsDecideTheDirectoryPass) {
    d.directory("sub");
    d.file("a.txt");
    struct Case {
        std::uint8_t attrMask;
        bool showDirectories, selectDirectories;
        Names expected;
    } cases[] = {
        {0x31, true, false, {"SUB", "A.TXT"}},
        {0x21, true, false, {"A.TXT"}}, // no directory bit: only the file pass
        {0x31, false, false, {"A.TXT"}},
        {0x31, false, true, {"SUB", "A.TXT"}}, // selectDirectories lists them anyway
        {0x10, true, false, {"SUB"}},          // exactly 0x10: no file pass
        {0x18, true, false, {"SUB"}},          // the volume bit is never searched
    };
    for (const Case& c : cases) {
        // All three options are set for every case, since they outlast a read and would carry over
        // from the case before. 0x31 is archive, directory and read-only together.
        selectorOptions().attrMask = c.attrMask;
        selectorOptions().showDirectories = c.showDirectories;
        selectorOptions().selectDirectories = c.selectDirectories;
        read("D:\\");
        EXPECT_EQ(names(), c.expected) << "mask " << int(c.attrMask) << " show "
                                       << c.showDirectories << " select " << c.selectDirectories;
    }
}

TEST_F(DirectoryScan, HiddenAndSystemFilesOnlyWithTheirBits) {
    d.file("plain.txt");
    d.file("secret.txt");
    d.file("kernel.sys");
    ASSERT_EQ(platform::setAttributes("D:\\SECRET.TXT", platform::attrHidden), DosError::none);
    ASSERT_EQ(platform::setAttributes("D:\\KERNEL.SYS", platform::attrSystem), DosError::none);
    // Reads the mark back before relying on it: where it cannot be stored, the checks below would
    // fail without the scan being at fault.
    if (!(platform::getAttributes("D:\\SECRET.TXT").value & platform::attrHidden))
        GTEST_SKIP() << "this file system keeps no user.DOSATTRIB";
    read("D:\\");
    EXPECT_EQ(names(), (Names{"PLAIN.TXT"}));
    // 0x33 adds the hidden bit, 0x02, to the mask; 0x37 below adds the system bit, 0x04, as well.
    selectorOptions().attrMask = 0x33;
    read("D:\\");
    EXPECT_EQ(names(), (Names{"PLAIN.TXT", "SECRET.TXT"}));
    selectorOptions().attrMask = 0x37;
    read("D:\\");
    EXPECT_EQ(names(), (Names{"KERNEL.SYS", "PLAIN.TXT", "SECRET.TXT"}));
    // KERNEL.SYS is now first, with archive 0x20 and system 0x04.
    EXPECT_EQ(s.list.head->attr, 0x24);
}

// A directory its owner may not write has no read-only bit (DOS never used one on a
// directory), so it is listed. A directory is never hidden either: the hidden and system
// marks count only on a regular file of its owner alone, as the program makes its own.
TEST_F(DirectoryScan, ALockedDirectoryIsListedAndNoDirectoryIsHidden) {
    d.directory("plain");
    d.directory("locked");
    d.directory("hidden");
    // Only the right to write is taken away, so the directory can still be looked up and read.
    std::filesystem::permissions(d.dir / "locked", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    // What counts is not what this call returns but that no hidden bit can be read back
    // afterwards.
    platform::setAttributes("D:\\HIDDEN", platform::attrHidden);
    EXPECT_FALSE(platform::getAttributes("D:\\HIDDEN").value & platform::attrHidden);
    selectorOptions().attrMask = 0x37;
    read("D:\\");
    EXPECT_EQ(names(), (Names{"HIDDEN", "LOCKED", "PLAIN"}));
}

TEST_F(DirectoryScan, ReadOnlyFilesAreListedWithTheirLetter) {
    d.file("fixed.txt", 5);
    std::filesystem::permissions(d.dir / "fixed.txt", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    read("D:\\");
    ASSERT_EQ(names(), (Names{"FIXED.TXT"}));
    // For a file the missing write permission does become the read-only bit: 0x20 + 0x01.
    EXPECT_EQ(s.list.head->attr, 0x21);
    // The long layout has 51 columns and its last four hold the letters R, H, S and A, each with a
    // fixed place.
    EXPECT_EQ(entryText(*s.list.head, true).substr(47), "R  A");
}

TEST_F(DirectoryScan, AHostNameShowsAsItsDosName) {
    d.file("antenna_design_v2.zip", 3);
    d.file("Makefile", 4);
    read("D:\\");
    // The order agrees with the host names compared byte by byte, where a capital M comes before a
    // small a. By DOS names ANTENNA_ would be first.
    EXPECT_EQ(names(), (Names{"MAKEFILE", "ANTENNA_.ZIP"}));
    EXPECT_EQ(s.list.tail->name.str(), "ANTENNA_");
    EXPECT_EQ(s.list.tail->ext.str(), "ZIP");
    EXPECT_EQ(s.list.head->ext.str(), "");
}

TEST_F(DirectoryScan, AMissingDirectoryGivesAnEmptyList) {
    read("D:\\NOWHERE\\");
    EXPECT_EQ(s.list.count, 0);
    // A drive that does not exist gives an empty list just like a missing directory, and neither
    // counts as short memory.
    read("Q:\\");
    EXPECT_EQ(s.list.count, 0);
    EXPECT_FALSE(s.lowMemory);
}

TEST_F(DirectoryScan, ASmallHeapKeepsTheEntriesReadSoFar) {
    // Numbers from 1000 to 1199 all have four digits, so the order by name is also the order by
    // number.
    for (int i = 0; i < 200; ++i)
        d.file("f" + std::to_string(1000 + i) + ".txt");
    heap.fillBelow(40 * sizeof(FileEntry));
    read("D:\\");
    EXPECT_TRUE(s.lowMemory);
    ASSERT_GT(s.list.count, 0);
    EXPECT_LT(s.list.count, 200);
    // The pass went on until not even one more entry would fit, rather than giving up early.
    EXPECT_LT(platform::heapMaxAvail(), sizeof(FileEntry));
    int n = 0;
    for (FileEntry* e = s.list.head; e; e = e->next) {
        ++n;
        // The first entry, with n = 1, is F1000. Names without a gap show that the list is the
        // start of the listing, not a selection from it.
        EXPECT_EQ(entryName(*e), "F" + std::to_string(999 + n) + ".TXT");
    }
    EXPECT_EQ(n, s.list.count);
}

TEST_F(DirectoryScan, APassNeedsRoomForTwoEntriesToStart) {
    d.file("a.txt");
    // One entry might still fit here, but a pass that finds room for fewer than two does not
    // begin.
    heap.fillBelow(2 * sizeof(FileEntry));
    read("D:\\");
    EXPECT_TRUE(s.lowMemory);
    EXPECT_EQ(s.list.count, 0);
}

TEST_F(DirectoryScan, OnceMemoryRanShortAPassStoresAtMostItsFirstMatch) {
    d.file("a.txt");
    d.file("b.txt");
    // The heap has plenty of room; the flag alone, left over from an earlier read, makes the pass
    // stop after A.TXT.
    s.lowMemory = true;
    read("D:\\");
    EXPECT_EQ(names(), (Names{"A.TXT"}));
}

TEST_F(DirectoryScan, FreeListGivesTheHeapBack) {
    for (int i = 0; i < 50; ++i)
        d.file("f" + std::to_string(i));
    // Measured after the files are made and before the read, so the difference is the list alone.
    std::uint32_t before = platform::heapMemAvail();
    read("D:\\");
    EXPECT_EQ(s.list.count, 50);
    EXPECT_LT(platform::heapMemAvail(), before);
    freeList(s.list);
    EXPECT_EQ(platform::heapMemAvail(), before);
    // The list is also reset to empty, so nothing is left pointing at the freed entries.
    EXPECT_EQ(s.list.head, nullptr);
    EXPECT_EQ(s.list.count, 0);
}

} // namespace
