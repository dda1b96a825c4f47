// The clock: the host's local time, or a fixed starting moment that runs on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "platform/process/clock.h"

using namespace platform;

namespace {

// The variable is set before initClock runs, so that the clock starts from it. Null removes the
// variable; each test ends with that call, which puts the clock back on the host's time for the
// next test.
void startClockAt(const char* moment) {
    if (moment) setenv("PAKPOST_CLOCK", moment, 1);
    else unsetenv("PAKPOST_CLOCK");
    initClock();
}

int secondsOfDay(const DosClock& t) { return t.hour * 3600 + t.minute * 60 + t.second; }

} // namespace

TEST(Clock, FixedMomentIsTheStart) {
    startClockAt("2024-02-29 13:45:30");
    DosDate d = getDate();
    DosClock t = getTime();
    EXPECT_EQ(d.year, 2024);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.day, 29);
    EXPECT_EQ(d.dayOfWeek, 4) << "a Thursday; DOS counts from Sunday = 0";
    EXPECT_EQ(t.hour, 13);
    EXPECT_EQ(t.minute, 45);
    // With the line below this allows 30 or 31, since the clock may tick between initClock and
    // getTime.
    EXPECT_LE(t.second - 30, 1);
    EXPECT_GE(t.second, 30);
    startClockAt(nullptr);
}

TEST(Clock, FixedMomentRunsOnPastMidnight) {
    startClockAt("1999-12-31 23:59:59");
    // 1.1 seconds from 23:59:59 is enough to cross midnight, and with it the day, month and year.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    DosDate d = getDate();
    DosClock t = getTime();
    EXPECT_EQ(d.year, 2000);
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.day, 1);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.minute, 0);
    EXPECT_LE(t.second, 1);
    startClockAt(nullptr);
}

TEST(Clock, WithoutAValidSettingItIsTheHostsTime) {
    for (const char* setting : {static_cast<const char*>(nullptr), "yesterday", "2024-02-29", "2024-02-29 13:45:30x"}) {
        startClockAt(setting);
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        DosClock t = getTime();
        int difference = std::abs(secondsOfDay(t) - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec));
        // Two readings on either side of midnight lie almost a day apart: 86399 against 0 differs
        // by 86399, yet is one second. So 86398 and more counts as close too.
        EXPECT_TRUE(difference <= 2 || difference >= 86398) << (setting ? setting : "(unset)");
        EXPECT_LT(t.hundredths, 100);
        EXPECT_EQ(getDate().year, local.tm_year + 1900);
    }
    startClockAt(nullptr);
}
