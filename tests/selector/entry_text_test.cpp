/*
 * Checks how one directory entry is laid out as a line of text: name, size, date, time and
 * attribute letters in the long layout, the name alone in the short one. The entries are built by
 * hand with packed DOS times, so no drive is needed.
 */
#include <gtest/gtest.h>

#include <string>

#include "selector/file_list.h"

namespace {

// Packs as DOS does, with the date in the high 16 bits and the time in the low 16. 5 March 1995 is
// 15 << 9 | 3 << 5 | 5 = 0x1E65, and 14:07 is 0x70E0. Nothing is checked, so a test can pass month
// 0 or 13.
std::uint32_t packed(int year, int month, int day, int hour, int minute) {
    std::uint32_t date = std::uint32_t((year - 1980) << 9 | month << 5 | day);
    return date << 16 | std::uint32_t(hour << 11 | minute << 5);
}

FileEntry entry(const char* name, const char* ext, std::int32_t size, std::uint32_t time,
                std::uint8_t attr) {
    FileEntry e;
    e.name = name;
    e.ext = ext;
    e.size = size;
    e.time = time;
    e.attr = attr;
    return e;
}

struct TextCase {
    FileEntry entry;
    std::string longText;
};

TEST(EntryText, LongLayoutColumns) {
    const TextCase cases[] = {
        {entry("README", "TXT", 512, packed(1995, 3, 5, 14, 7), 0x20),
         "README.TXT       512    Mar 05,1995     2:07p     A"},
        {entry("NOON", "", 0, packed(2001, 12, 31, 12, 30), 0x20),
         "NOON               0    Dec 31,2001    12:30a     A"},
        {entry("EARLY", "", 7, packed(1980, 1, 1, 0, 5), 0x21),
         "EARLY              7    Jan 01,1980     0:05a  R  A"},
        {entry("LATE", "DAT", 123456789, packed(2107, 6, 9, 23, 59), 0x27),
         "LATE.DAT    12345678    Jun 09,2107    11:59p  RHSA"},
        {entry("..", "", 0, packed(1999, 7, 4, 13, 0), 0x10),
         "..             <DIR>    Jul 04,1999     1:00p      "},
        // A month outside 1..12 inserts nothing: the rest moves four columns left.
        {entry("ODD", "X", 1, packed(1990, 0, 15, 9, 1), 0x00),
         "ODD.X              1    15,1990     9:01a      "},
        {entry("ODD", "X", 1, packed(1990, 13, 15, 9, 1), 0x02),
         "ODD.X              1    15,1990     9:01a   H  "},
    };
    for (const TextCase& c : cases) {
        // The size has eight columns and keeps its leading digits when too long, so 123456789
        // shows as 12345678.
        EXPECT_EQ(entryText(c.entry, true), c.longText) << entryName(c.entry);
    }
    // Only a line with a valid month has all 51 columns.
    EXPECT_EQ(entryText(cases[0].entry, true).size(), 51u);
}

TEST(EntryText, ShortLayoutIsTheNameInTwelveColumns) {
    // The dot appears only with an extension, and 8 + 1 + 3 characters fill the twelve columns
    // exactly.
    EXPECT_EQ(entryText(entry("README", "TXT", 1, 0, 0x20), false), "README.TXT  ");
    EXPECT_EQ(entryText(entry("MAKEFILE", "", 1, 0, 0x20), false), "MAKEFILE    ");
    EXPECT_EQ(entryText(entry("ANTENNA_", "ZIP", 1, 0, 0x20), false), "ANTENNA_.ZIP");
    EXPECT_EQ(entryText(entry("..", "", 0, 0, 0x10), false), "..          ");
}

} // namespace
