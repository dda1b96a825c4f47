// The samples stop at 68 lines a part; parts run to 512, so the line number in the check must
// keep all nine bits.
#include "line_coding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "code_table.h"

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

} // namespace
} // namespace pakpost::encoder
