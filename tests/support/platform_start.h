// Starts the platform layer once for a test program, as the program's own start does.
#pragma once

#include <unistd.h>

#include "platform/process/startup.h"

inline void startPlatformForTests() {
    static bool started = false;
    if (started) return;
    started = true;
    static char name[] = "pakpost";
    static char* argv[] = {name, nullptr};
    platform::platformStart(1, argv, environ);
}
