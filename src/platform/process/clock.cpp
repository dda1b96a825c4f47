// Date and time of day. PAKPOST_CLOCK fixes the moment of start-up; from there the
// clock runs on with the host's steady clock, so that waits still take time.
#include "platform/process/clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/moment.h"
#include "platform/process/internal/process_state.h"

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

ClockState& clockState = processState().clock;

// "YYYY-MM-DD HH:MM:SS" as a local time; false when the text is not one.
bool parseMoment(const char* text, std::time_t& moment) {
    int year, month, day, hour, minute, second;
    char tail;
    if (std::sscanf(text, "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &tail) != 6)
        return false;
    std::tm tm{};
    setMoment(tm, year, month, day, hour, minute, second);
    tm.tm_isdst = -1; // summer time or not, as the host knows it for that day
    moment = std::mktime(&tm);
    return moment != std::time_t(-1);
}

// The local time now, and the hundredths of its second.
std::tm now(int& hundredths) {
    std::time_t seconds;
    long long centis;
    if (clockState.fixed) {
        auto ran = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - clockState.startTick);
        seconds = clockState.startMoment + std::time_t(ran.count() / 1000);
        centis = ran.count() % 1000 / 10;
    } else {
        auto since = std::chrono::system_clock::now().time_since_epoch();
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
        seconds = std::time_t(ms / 1000);
        centis = ms % 1000 / 10;
    }
    hundredths = int(centis);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return tm;
}

} // namespace

void initClock() {
    const char* text = std::getenv("PAKPOST_CLOCK");
    std::time_t moment;
    clockState.fixed = text && parseMoment(text, moment);
    if (clockState.fixed) {
        clockState.startMoment = moment;
        clockState.startTick = SteadyClock::now();
    }
}

DosDate getDate() {
    int hundredths;
    std::tm tm = now(hundredths);
    return DosDate{std::uint16_t(tm.tm_year + 1900), std::uint8_t(tm.tm_mon + 1), std::uint8_t(tm.tm_mday),
                   std::uint8_t(tm.tm_wday)};
}

DosClock getTime() {
    int hundredths;
    std::tm tm = now(hundredths);
    return DosClock{std::uint8_t(tm.tm_hour), std::uint8_t(tm.tm_min), std::uint8_t(tm.tm_sec),
                    std::uint8_t(hundredths)};
}

} // namespace platform
