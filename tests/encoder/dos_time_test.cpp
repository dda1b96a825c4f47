// Packing of times the samples do not show: two-second steps and years DOS cannot hold.
#include "dos_time.h"

#include <gtest/gtest.h>

namespace pakpost::encoder {
namespace {

std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    return when;
}

TEST(DosTime, Packing) {
    const struct {
        std::tm when;
        std::uint32_t packed;
    } cases[] = {
        {at(1995, 3, 5, 14, 7, 0), 0x1E6570E0},
        {at(2000, 2, 29, 23, 59, 59), 0x285DBF7D}, // odd seconds round down
        {at(2024, 6, 1, 0, 0, 60), 0x58C1001D},    // a leap second stays in its minute
        {at(1980, 1, 1, 0, 0, 0), 0x00210000},
        {at(1979, 12, 31, 23, 59, 58), 0x00210000}, // before DOS time: its first moment
        {at(2107, 12, 31, 23, 59, 58), 0xFF9FBF7D},
        {at(2150, 1, 1, 0, 0, 0), 0xFF9FBF7D}, // after: its last
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when.tm_year + 1900);
        EXPECT_EQ(dosTimeFromTm(c.when), c.packed);
    }
}

} // namespace
} // namespace pakpost::encoder
