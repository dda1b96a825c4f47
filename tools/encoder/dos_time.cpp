/*
 * Packs calendar times into 32-bit DOS values and unpacks them. A file time goes through the local
 * calendar into dosTimeFromTm, which clamps the year first because pack checks nothing. The way
 * back splits the fields and leaves mktime to turn them into a file time.
 */
#include "dos_time.h"

namespace pakpost::encoder {
namespace {

constexpr int firstYear = 1980;
constexpr int lastYear = 2107;

// Each field must be in range or it spills into its neighbour: 15 March 2024, 12:30:40 gives date
// 0x586F and time 0x63D4, together 0x586F63D4.
std::uint32_t pack(int year, int month, int day, int hour, int minute, int second) {
    const auto date = static_cast<std::uint32_t>((year - firstYear) * 512 + month * 32 + day);
    const auto time = static_cast<std::uint32_t>(hour * 2048 + minute * 32 + second / 2);
    return date << 16 | time;
}

} // namespace

std::uint32_t dosTimeFromTm(const std::tm& local) {
    const int year = local.tm_year + 1900;
    if (year < firstYear) return pack(firstYear, 1, 1, 0, 0, 0);
    if (year > lastYear) return pack(lastYear, 12, 31, 23, 59, 58);
    // A leap second (60) would spill into the minute field.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return pack(year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, second);
}

std::uint32_t dosTimeOf(std::time_t when) {
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) return pack(firstYear, 1, 1, 0, 0, 0);
    return dosTimeFromTm(local);
}

std::time_t timeFromDos(std::uint32_t packed) {
    std::tm local{};
    local.tm_year = static_cast<int>(packed >> 25) + firstYear - 1900;
    local.tm_mon = static_cast<int>((packed >> 21) & 0xFu) - 1;
    local.tm_mday = static_cast<int>((packed >> 16) & 0x1Fu);
    local.tm_hour = static_cast<int>((packed >> 11) & 0x1Fu);
    local.tm_min = static_cast<int>((packed >> 5) & 0x3Fu);
    local.tm_sec = static_cast<int>(packed & 0x1Fu) * 2;
    // -1 leaves it to mktime whether daylight saving applied at that time.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

} // namespace pakpost::encoder
