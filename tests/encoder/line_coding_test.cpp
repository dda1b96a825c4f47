// The samples stop at 68 lines a part; parts run to 512, so the line number in the check must
// keep all nine bits. The checks of a code line are computed in pieces joined afterwards; they
// must agree with the plain runs over the whole line, whatever the bytes.
#include "line_coding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <random>

#include "code_table.h"
#include "crc.h"

namespace pakpost::encoder {
namespace {

unsigned digitOf(char c) {
    return static_cast<unsigned>(std::find(codeTable.begin(), codeTable.end(), c) -
                                 codeTable.begin());
}

TEST(LineCoding, CheckCarriesTheFullLineNumber) {
    const std::array<std::uint8_t, lineBytes> bytes{};
    std::array<char, lineLength> line;
    for (unsigned number : {0u, 255u, 256u, 300u, 511u}) {
        SCOPED_TRACE(number);
        encodeCodeLine(bytes, number, line);
        const unsigned check = digitOf(line[64]) + digitOf(line[65]) * codeBase +
                               digitOf(line[66]) * codeBase * codeBase;
        EXPECT_EQ(check >> 14, number);
    }
}

TEST(LineCoding, ChecksAgreeWithPlainRunsOverTheLine) {
    std::mt19937 generator(5);
    std::array<std::uint8_t, lineBytes> bytes{};
    std::array<char, lineLength> line;
    for (unsigned round = 0; round < 2000; ++round) {
        // Random bytes, with all zeros and all ones among them.
        for (std::uint8_t& b : bytes)
            b = round == 0 ? 0 : round == 1 ? 0xFF : static_cast<std::uint8_t>(generator());
        const unsigned number = round % 512;
        encodeCodeLine(bytes, number, line);
        SCOPED_TRACE(round);
        const unsigned crc = crcForward(std::string_view(line.data(), 64));
        const unsigned check = digitOf(line[64]) + digitOf(line[65]) * codeBase +
                               digitOf(line[66]) * codeBase * codeBase;
        ASSERT_EQ(check, (number << 14) | (crc & 0x3FFFu));
        const unsigned seal = crcBackward(std::string_view(line.data(), 67)) & 0x7FFFu;
        ASSERT_EQ(digitOf(line[67]) + digitOf(line[68]) * codeBase, seal);
    }
}

} // namespace
} // namespace pakpost::encoder
