// A calendar date and time of day put into a std::tm, as the host's time functions
// take it: the year in full, the month from 1.
#pragma once

#include <ctime>

namespace platform {

inline void setMoment(std::tm& t, int year, int month, int day, int hour, int minute, int second) {
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
}

} // namespace platform
