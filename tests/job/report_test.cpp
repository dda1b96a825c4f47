// The words of the DOS error stop.
#include "job/report.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace {

// Looks up the words for DOS error codes: eight codes have a text of their own, and others, from 0
// up to 65535, share one fallback text.
TEST(DosErrorWords, TheEightKnownCodesAndTheRest) {
    const std::pair<std::uint16_t, std::string_view> cases[] = {
        {2, "File not found"},
        {3, "Path not found"},
        {5, "No Access"},
        {6, "Invalid Handle"},
        {8, "Not enough memory"},
        {10, "Ongeldig environment"},
        {11, "Ongeldig formaat"},
        {18, "No files"},
        // Kept as the program spelt it.
        {4, "Unkown error"},
        {0, "Unkown error"},
        {101, "Unkown error"},
        {65535, "Unkown error"},
    };
    // The code is added to the message because several cases expect the same words.
    for (const auto& [code, words] : cases)
        EXPECT_EQ(dosErrorWords(code), words) << code;
}

} // namespace
