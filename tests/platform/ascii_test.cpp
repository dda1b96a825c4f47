/*
 * Checks that asciiUpper and asciiLower change A to Z and a to z and leave other bytes alone, and
 * that isAsciiLetter agrees with those two ranges for each of the 256 byte values.
 */
#include "platform/ascii.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

TEST(LetterCase, ChangesOnlyTheLettersAToZ) {
    struct Case {
        std::string text, upper, lower;
    };
    const Case cases[] = {
        {"pa0abc", "PA0ABC", "pa0abc"},
        {"File.Zip", "FILE.ZIP", "file.zip"},
        {"c:\\ham\\file-1.zip", "C:\\HAM\\FILE-1.ZIP", "c:\\ham\\file-1.zip"},
        {"caf\x82", "CAF\x82", "caf\x82"}, // CP437 130 is e acute, left as it is
        {"\x90\x81", "\x90\x81", "\x90\x81"},
        {"@[`{", "@[`{", "@[`{"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(asciiUpper(c.text), c.upper) << c.text;
        EXPECT_EQ(asciiLower(c.text), c.lower) << c.text;
    }
}

TEST(LetterCase, LettersAreAToZInEitherCase) {
    // Counts in an int because a char counter could never reach 256 and the loop would not end.
    for (int i = 0; i < 256; ++i) {
        char c = char(i);
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        EXPECT_EQ(isAsciiLetter(c), letter) << i;
    }
}
