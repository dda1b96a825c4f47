/*
 * Pins how screenkit pads or cuts a text to a fixed width, and how it writes a 32-bit number in
 * decimal. The tests compare returned strings alone, so no screen is started for them.
 */
#include <gtest/gtest.h>

#include <climits>

#include "screen/screenkit.h"

namespace {

struct FitCase {
    std::string text;
    int width;
    char fill;
    std::string left, right;
};

TEST(TextHelpers, FitLeftAndFitRight) {
    const FitCase cases[] = {
        {"ABCDE", 12, ' ', "ABCDE       ", "       ABCDE"},
        {"ABCDE", 3, ' ', "ABC", "ABC"},
        {"12", 8, ' ', "12      ", "      12"},
        // A number too wide for its column keeps its leading digits.
        {"123456789", 8, ' ', "12345678", "12345678"},
        {"7", 2, '0', "70", "07"},
        {"ABC", 0, ' ', "", ""},
        {"", 4, '.', "....", "...."},
        {"ABCD", 4, ' ', "ABCD", "ABCD"},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\" width " + std::to_string(c.width));
        // Both functions drop characters from the right end of a text that is too long; they
        // differ only in the side that gets the fill.
        EXPECT_EQ(screen::fitLeft(c.text, std::uint8_t(c.width), c.fill), c.left);
        EXPECT_EQ(screen::fitRight(c.text, std::uint8_t(c.width), c.fill), c.right);
    }
}

TEST(TextHelpers, LongText) {
    EXPECT_EQ(screen::longText(0), "0");
    EXPECT_EQ(screen::longText(-1), "-1");
    EXPECT_EQ(screen::longText(INT32_MAX), "2147483647");
    // The lowest value has no positive counterpart in 32 bits, so negating it before taking its
    // digits would overflow.
    EXPECT_EQ(screen::longText(INT32_MIN), "-2147483648");
}

} // namespace
