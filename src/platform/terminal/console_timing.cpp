// Delays and tones. The screen is drawn first, so a person sees what the program waits
// over; PAKPOST_DELAY_SCALE shortens every delay (0 makes them none at all).
#include <time.h>

#include <cerrno>
#include <cstdlib>

#include "platform/dosfs/dos_files.h"
#include "platform/terminal/console.h"
#include "platform/terminal/terminal.h"

namespace platform {
namespace {

double delayScale() {
    static const double scale = [] {
        const char* setting = std::getenv("PAKPOST_DELAY_SCALE");
        if (!setting || !*setting) return 1.0;
        char* end = nullptr;
        double value = std::strtod(setting, &end);
        return (*end == '\0' && value >= 0) ? value : 1.0;
    }();
    return scale;
}

} // namespace

// Whatever the delay, a person may have changed files meanwhile.
void delay(std::uint32_t milliseconds) {
    drawScreen();
    forgetKeptListings();
    double ms = milliseconds * delayScale();
    if (ms <= 0) return;
    timespec left{time_t(ms / 1000), long((ms - double(time_t(ms / 1000)) * 1000) * 1e6)};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

// The PC speaker becomes the terminal's bell: one ring for each tone.
void sound(std::uint16_t) { ringBell(); }

void noSound() {}

} // namespace platform
