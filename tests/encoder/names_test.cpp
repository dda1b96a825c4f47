// Name rules the samples do not reach: several dots, no dot, bytes outside ASCII, long names.
#include "names.h"

#include <gtest/gtest.h>

namespace pakpost::encoder {
namespace {

// One source name with the names expected from it: the file for part 1 of 1, the file for part 1
// of 2, and the name in the header, which is upper case where the file names are lower case.
struct NameCase {
    const char* source;
    const char* onePartFile;
    const char* firstOfMany;
    const char* header;
};

const NameCase nameCases[] = {
    {"my.file.tar.gz", "my_file_.7pl", "my_file_.p01", "MY_FILE_.GZ"},
    {"ab.c.d", "ab_c.7pl", "ab_c.p01", "AB_C.D"},
    {"antenna design v2.zip", "antenna_.7pl", "antenna_.p01", "ANTENNA_.ZIP"},
    {"README", "readme.7pl", "readme.p01", "README"},
    {"Photo.JPEG", "photo.7pl", "photo.p01", "PHOTO.JPE"},
    {"\xE4rger\x7F.t\tx", "_rger_.7pl", "_rger_.p01", "_RGER_.T_X"},
    {"a+b@c~d=e", "a_b_c_d_.7pl", "a_b_c_d_.p01", "A_B_C_D_"},
    {"trailing.", "trailing.7pl", "trailing.p01", "TRAILING"},
};

TEST(Names, PartAndHeaderNames) {
    for (const NameCase& c : nameCases) {
        SCOPED_TRACE(c.source);
        const PartNames names = partNames(c.source);
        EXPECT_EQ(partFileName(names, 1, 1), c.onePartFile);
        EXPECT_EQ(partFileName(names, 1, 2), c.firstOfMany);
        EXPECT_EQ(headerName(names), c.header);
    }
}

// 171 is AB and 255 is FF in hexadecimal, so a count of 255 still fits two digits. A count of 1
// gives the 7PL name, without a number.
TEST(Names, PartNumbersAreTwoHexDigits) {
    const PartNames names = partNames("x.bin");
    EXPECT_EQ(partFileName(names, 255, 255), "x.pff");
    EXPECT_EQ(stopName(names, 171, 255), "X.PAB/FF");
    EXPECT_EQ(stopName(names, 1, 1), "X.7PL");
}

TEST(Names, BaseNameDropsTheDirectory) {
    EXPECT_EQ(baseName("../in/My Report (v2).tar.gz"), "My Report (v2).tar.gz");
    EXPECT_EQ(baseName("plain"), "plain");
}

// A long name keeps 56 characters plus the dot and up to three more, 60 at most. "Mixed Case " is
// 11 characters, so 45 dashes fill the 56.
TEST(Names, NameLineCutsLongNamesToSixty) {
    const std::string s56(56, 'n');
    const struct {
        std::string source;
        std::string carried;
    } cases[] = {
        {std::string(56, 'n') + ".zip", s56 + ".zip"}, // 60: kept whole
        {s56 + "xxxxxxxx.zip", s56 + ".zip"},          // keeps '.' and three more
        {s56 + "xxxxxxxx.gz", s56 + ".gz"},            // shorter extension
        {s56 + "xxxxxxxx.longer", s56 + ".lon"},       // longer extension
        {std::string(61, 'n'), std::string(60, 'n')},  // no extension
        {"Mixed Case " + std::string(50, '-') + ".Tar",
         "Mixed Case " + std::string(45, '-') + ".Tar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(nameLineName(c.source), c.carried);
    }
}

} // namespace
} // namespace pakpost::encoder
