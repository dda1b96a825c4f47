// 8.3 names, patterns and separators: pure functions, checked as tables.
#include <gtest/gtest.h>

#include <string>

#include "platform/dosfs/dos_files.h"

using namespace platform;

namespace {

// One row of the name and pattern tables: the call on in must give exactly out, case included.
struct Case {
    std::string in, out;
};

// The stem and extension are split at the last dot, upper-cased and cut to eight and three
// characters. "My Report (v2).tar.gz" has the stem "My Report (v2).tar", whose first eight
// characters become MY_REPOR, and the extension GZ.
TEST(DosNames, hostNamesBecomeTheNamesTheEncoderGivesItsParts) {
    const Case cases[] = {
        {"antenna_design_v2.zip", "ANTENNA_.ZIP"},
        {"My Report (v2).tar.gz", "MY_REPOR.GZ"},
        {"Downloads", "DOWNLOAD"},
        {"FILE.ZIP", "FILE.ZIP"},
        {"file.p0a", "FILE.P0A"},
        {"my.file.tar.gz", "MY_FILE_.GZ"},      // only the last '.' splits
        {"ab.c.d", "AB_C.D"},
        {"archive.jpeg", "ARCHIVE.JPE"},
        {"readme.", "README"},                  // an empty extension leaves no '.'
        {"a+b=c;d.t~t", "A_B_C_D.T_T"},
        {"x\x01y\x7F\xE9.t\tx", "X_Y__.T_X"},    // control bytes and bytes above 126
        {"<>,'*?&[]{}|^@\".\"@", "________.__"},
        {".", "."},
        {"..", ".."},
    };
    for (const Case& c : cases) EXPECT_EQ(dosNameOf(c.in), c.out) << "host name: " << c.in;
}

// Wildcards count towards the field length. In "abcdefghij*.zip" the star is the eleventh
// character, so the cut to eight drops it and a pattern without wildcards is left.
TEST(DosNames, patternsAreMadeLikeNamesWithWildcardsKept) {
    const Case cases[] = {
        {"*.*", "*.*"},
        {"file.p??", "FILE.P??"},
        {"ANTENNA DESIGN V2.P??", "ANTENNA_.P??"},
        {"*", "*"},
        {"abcdefghij*.zip", "ABCDEFGH.ZIP"},
        {"..", ".."},
    };
    for (const Case& c : cases) EXPECT_EQ(dosPatternOf(c.in), c.out) << "pattern: " << c.in;
}

TEST(DosNames, wildcardsMatchPerFieldAsDosMatches) {
    struct Match {
        std::string pattern, name;
        bool matches;
    };
    const Match cases[] = {
        {"*.*", "FILE.ZIP", true},
        {"*.*", "DOWNLOAD", true},            // no extension
        {"*.*", "..", true},
        {"*.*", ".", true},
        {"FILE.P??", "FILE.P01", true},
        {"FILE.P??", "FILE.P0A", true},
        {"FILE.P??", "FILE.P1", true},         // '?' also matches the end of a field
        {"FILE.P??", "FILE.P", true},
        {"FILE.P??", "FILE.7PL", false},
        {"FILE.P??", "FILES.P01", false},
        {"FILE.7PL", "FILE.7PL", true},
        {"FILE.7PL", "FILE.7P", false},
        {"ANTENNA_.P??", "ANTENNA_.P01", true},
        {"*", "DOWNLOAD", true},
        {"*", "FILE.ZIP", false},              // '*' alone: names without extension
        {"*.", "README", true},
        {"A*B.TXT", "AXYZ.TXT", true},         // '*' fills its field; what follows is ignored
        {"?????.*", "ABCDEF.X", false},
        {"?????.*", "ABC.X", true},
        {"..", "..", true},
        {"..", ".", false},
        {"*.Z*", "FILE.ZIP", true},
        {"", "FILE.ZIP", false},
    };
    for (const Match& c : cases)
        EXPECT_EQ(matchesPattern(c.pattern, c.name), c.matches)
            << "pattern " << c.pattern << " against " << c.name;
}

TEST(DosNames, bothSeparatorsCount) {
    EXPECT_TRUE(isSeparator('\\'));
    EXPECT_TRUE(isSeparator('/'));
    EXPECT_FALSE(isSeparator(':'));
    // The result is a one-based position, with 0 for no separator. Here the slash is the seventh
    // character, so 7 is also the zero-based index where FILE.ZIP starts.
    EXPECT_EQ(lastSeparator("C:\\HAM/FILE.ZIP"), 7);
    EXPECT_EQ(lastSeparator("C:/HAM\\FILE.ZIP"), 7);
    EXPECT_EQ(lastSeparator("FILE.ZIP"), 0);
    EXPECT_EQ(lastSeparator("\\"), 1);
    EXPECT_TRUE(containsSeparator("a/b"));
    // A drive colon does not count, so a drive-relative name has no separator.
    EXPECT_FALSE(containsSeparator("A:FILE"));
}

} // namespace
