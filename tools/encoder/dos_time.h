#pragma once

#include <cstdint>
#include <ctime>

namespace pakpost::encoder {

// A calendar time packed the DOS way: date in the high 16 bits, time in the low 16 bits, with
// two-second steps. Years outside 1980..2107 cannot be packed and are clamped to the ends.
std::uint32_t dosTimeFromTm(const std::tm& local);

// The local time of a file time in that form.
std::uint32_t dosTimeOf(std::time_t when);

// The file time of a packed local time; out-of-range fields roll over as mktime rolls them.
std::time_t timeFromDos(std::uint32_t packed);

} // namespace pakpost::encoder
