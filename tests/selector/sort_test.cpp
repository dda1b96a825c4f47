/*
 * Checks sorting of the selector's linked list of directory entries, and the comparison of two
 * entries by a sort key. The list tests build a list in reading order, sort it by one or more keys
 * and read it back by position from either end. Each entry keeps its reading position in dosIndex,
 * which lets the original order be restored after another sort. The last test calls the comparison
 * directly, without a list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selector/sort.h"
#include "support/platform_start.h"

namespace {

// One entry as a test writes it, with name and extension apart. In attr, 0x10 is the DOS directory
// bit and 0x20 the archive bit of an ordinary file.
struct EntryRow {
    const char* name;
    const char* ext;
    std::int32_t size;
    std::uint32_t time;
    std::uint8_t attr;
};

// The DOS date layout in the high word: years since 1980 from bit 9, month from bit 5, then the
// day; the time of day stays 0. 1990-01-01 gives 10 << 9 | 1 << 5 | 1 = 0x1421, so 0x14210000. The
// cast comes before the shift by 16 so that late years do not overflow an int.
std::uint32_t packedDate(int year, int month, int day) {
    return std::uint32_t((year - 1980) << 9 | month << 5 | day) << 16;
}

// A list in the heap, in reading order.
class SortedList : public ::testing::Test {
  protected:
    // The entries are taken from the platform's heap, so the platform must run before the first
    // one is appended.
    void SetUp() override { startPlatformForTests(); }
    void TearDown() override { freeList(list); }

    // Raises the list's count itself and numbers the entries from 1. A failed ASSERT leaves only
    // this helper, not the test that called it.
    void fill(const std::vector<EntryRow>& rows) {
        for (const EntryRow& row : rows) {
            FileEntry* e = appendEntry(list);
            ASSERT_NE(e, nullptr);
            e->name = row.name;
            e->ext = row.ext;
            e->size = row.size;
            e->time = row.time;
            e->attr = row.attr;
            e->dosIndex = ++list.count;
        }
    }

    // Positions run from 1 to count in both directions; with ascending false, position 1 is the
    // last entry of the list.
    std::vector<std::string> names(bool ascending = true) const {
        std::vector<std::string> out;
        for (int n = 1; n <= list.count; ++n)
            out.push_back(entryName(*entryAt(list, ascending, n)));
        return out;
    }

    FileList list;
};

using Names = std::vector<std::string>;

// ALPHA appears as a directory, as a file with an extension and as a file without one, so the
// tests meet equal names and equal extensions.
const std::vector<EntryRow> mixed = {
    {"..", "", 0, 0, 0x10},         {"ZULU", "", 0, 0, 0x10},    {"ALPHA", "", 0, 0, 0x10},
    {"README", "TXT", 10, 0, 0x20}, {"10", "DAT", 30, 0, 0x20},  {"MAKEFILE", "", 20, 0, 0x20},
    {"BETA", "C", 40, 0, 0x20},     {"ALPHA", "C", 50, 0, 0x20}, {"ALPHA", "", 60, 0, 0x20},
};

TEST_F(SortedList, ByNameMixesDirectoriesAndFilesWithDotDotFirst) {
    fill(mixed);
    // In byte order '.' (0x2E) comes before '1' (0x31), and digits before letters. The directory
    // ALPHA and the file ALPHA read the same here, so their mutual order is not checked.
    sortList(list, sortName);
    EXPECT_EQ(names(), (Names{"..", "10.DAT", "ALPHA", "ALPHA", "ALPHA.C", "BETA.C", "MAKEFILE",
                              "README.TXT", "ZULU"}));
    EXPECT_EQ(names(false).back(), "..");
}

TEST_F(SortedList, ByExtensionPutsNamesWithoutExtensionFirst) {
    fill(mixed);
    sortList(list, sortExt);
    EXPECT_EQ(names(), (Names{"..", "ALPHA", "ALPHA", "MAKEFILE", "ZULU", "ALPHA.C", "BETA.C",
                              "10.DAT", "README.TXT"}));
}

TEST_F(SortedList, DosOrderComesBackAfterAnotherOrder) {
    fill(mixed);
    Names reading = names();
    sortList(list, sortSize);
    // Guards the test itself: the sort by size must move something (10.DAT with 30 bytes goes
    // behind MAKEFILE with 20), or the way back would prove nothing.
    ASSERT_NE(names(), reading);
    sortList(list, sortDos);
    EXPECT_EQ(names(), reading);
    // Names alone cannot tell the two plain ALPHA entries apart; their dosIndex can.
    for (int n = 1; n <= list.count; ++n)
        EXPECT_EQ(entryAt(list, true, n)->dosIndex, n);
}

TEST_F(SortedList, DescendingDosOrderShowsFilesFirstInReverse) {
    fill(mixed);
    // No sort is called: the reading order is only walked from its end.
    EXPECT_EQ(names(false), (Names{"ALPHA", "ALPHA.C", "BETA.C", "MAKEFILE", "10.DAT", "README.TXT",
                                   "ALPHA", "ZULU", ".."}));
}

TEST_F(SortedList, ADateFrom2044OnSortsFirst) {
    // 2044 is 64 years after 1980, and 64 << 9 = 0x8000 sets the top bit of the packed value,
    // which makes it negative when signed. 2043-12-31 packs to 0x7F9F in the high word and stays
    // positive.
    fill({{"OLD", "", 0, packedDate(1990, 1, 1), 0x20},
          {"LATE", "", 0, packedDate(2044, 1, 1), 0x20},
          {"NEW", "", 0, packedDate(2043, 12, 31), 0x20}});
    sortList(list, sortTime);
    // Kept on purpose: the packed value is compared as a signed number.
    EXPECT_EQ(names(), (Names{"LATE", "OLD", "NEW"}));
}

TEST_F(SortedList, TheSameKeyTwiceLeavesTheOrderAsItWas) {
    std::vector<EntryRow> rows;
    static const char* tags[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"};
    // The sizes run 0, 1, 2, 0, 1, 2 and so on, four entries to each, while extension and time are
    // the same throughout. Each name differs, so an exchange of equals on the second sort would
    // show.
    for (int i = 0; i < 12; ++i)
        rows.push_back({tags[i], "", (i * 7) % 3, 0, 0x20});
    fill(rows);
    for (SortKey key : {sortSize, sortName, sortExt, sortTime}) {
        sortList(list, key);
        Names once = names();
        sortList(list, key);
        EXPECT_EQ(names(), once) << "key " << int(key);
    }
}

TEST_F(SortedList, ExchangesDataAndKeepsTheLinks) {
    std::vector<EntryRow> rows;
    // 1009 is prime and i stays below it, so the 300 sizes are all different and well scattered:
    // 0, 856, 703 and so on.
    for (int i = 0; i < 300; ++i)
        rows.push_back({"F", "", std::int32_t((i * 7919) % 1009), std::uint32_t(i), 0x20});
    fill(rows);
    std::vector<FileEntry*> links;
    for (FileEntry* e = list.head; e; e = e->next)
        links.push_back(e);
    sortList(list, sortSize);
    std::vector<FileEntry*> after;
    for (FileEntry* e = list.head; e; e = e->next)
        after.push_back(e);
    // The same nodes must follow each other as before: the sort swaps what the nodes hold, so a
    // pointer to a node stays in its place but may show another file afterwards.
    EXPECT_EQ(after, links);
    for (FileEntry* e = list.head; e && e->next; e = e->next)
        ASSERT_LE(e->size, e->next->size) << "at dosIndex " << e->dosIndex;
}

TEST_F(SortedList, ShortListsStayAsTheyAre) {
    sortList(list, sortName);
    EXPECT_EQ(list.count, 0);
    fill({{"ONLY", "", 1, 0, 0x20}});
    sortList(list, sortName);
    EXPECT_EQ(names(), (Names{"ONLY"}));
}

// after is true when a belongs behind b in ascending order.
struct CompareCase {
    EntryRow a, b;
    SortKey key;
    bool after;
};

TEST(EntryAfter, ComparesByTheKeyOnly) {
    // Equal entries give false. Equal names are decided by the extension, and equal extensions by
    // the name.
    const CompareCase cases[] = {
        {{"B", "", 0, 0, 0}, {"A", "", 0, 0, 0}, sortName, true},
        {{"A", "", 0, 0, 0}, {"A", "", 0, 0, 0}, sortName, false},
        {{"AB", "", 0, 0, 0}, {"A", "", 0, 0, 0}, sortName, true}, // a longer name after its start
        {{"A", "B", 0, 0, 0}, {"A", "A", 0, 0, 0}, sortName, true},
        {{"A", "B", 0, 0, 0}, {"B", "A", 0, 0, 0}, sortExt, true},
        {{"B", "A", 0, 0, 0}, {"A", "A", 0, 0, 0}, sortExt, true},
        {{"\x80", "", 0, 0, 0}, {"Z", "", 0, 0, 0}, sortName, true}, // bytes compare unsigned
        {{"A", "", 2, 0, 0}, {"A", "", 1, 0, 0}, sortSize, true},
        {{"A", "", 1, 0, 0}, {"A", "", 1, 0, 0}, sortSize, false},
        {{"A", "", 0, 0x80000000u, 0}, {"A", "", 0, 1, 0}, sortTime, false},
        {{"B", "", 9, 9, 0}, {"A", "", 0, 0, 0}, SortKey(6), false}, // no such key: nothing moves
    };
    for (const CompareCase& c : cases) {
        FileEntry a, b;
        a.name = c.a.name, a.ext = c.a.ext, a.size = c.a.size, a.time = c.a.time;
        b.name = c.b.name, b.ext = c.b.ext, b.size = c.b.size, b.time = c.b.time;
        EXPECT_EQ(entryAfter(a, b, c.key), c.after)
            << c.a.name << "." << c.a.ext << " vs " << c.b.name << "." << c.b.ext << " key "
            << int(c.key);
    }
}

} // namespace
