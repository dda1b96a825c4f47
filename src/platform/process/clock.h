// Date and time of day, from the host's local time; PAKPOST_CLOCK ("YYYY-MM-DD HH:MM:SS")
// fixes the starting moment, from which the clock runs on.
#pragma once

#include <cstdint>

namespace platform {

struct DosDate {
    std::uint16_t year;
    std::uint8_t month, day, dayOfWeek;
};
struct DosClock {
    std::uint8_t hour, minute, second, hundredths;
};

void initClock();      // called by platformStart
DosDate getDate();
DosClock getTime();

} // namespace platform
