// The samples stop at 68 lines a part; parts run to 512, so the line number in the check must
// keep all nine bits.
#include "code_table.hpp"
#include "line_coding.hpp"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace pakpost::encoder {
namespace {

unsigned digit_of(char c) {
    return static_cast<unsigned>(std::find(kCodeTable.begin(), kCodeTable.end(), c) -
                                 kCodeTable.begin());
}

TEST(CodeLine, CheckCarriesTheFullLineNumber) {
    const std::array<std::uint8_t, kLineBytes> bytes{};
    std::array<char, kLineLength> line;
    for (unsigned number : {0u, 255u, 256u, 300u, 511u}) {
        SCOPED_TRACE(number);
        encode_code_line(bytes, number, line);
        const unsigned check = digit_of(line[64]) + digit_of(line[65]) * kCodeBase +
                               digit_of(line[66]) * kCodeBase * kCodeBase;
        EXPECT_EQ(check >> 14, number);
    }
}

} // namespace
} // namespace pakpost::encoder
