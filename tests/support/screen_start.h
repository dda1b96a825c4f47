// Starts the screen layer for a test as the program's start does: the platform once, a
// colour text screen (video mode 3), the screen's facts and its store; and the mouse,
// present or absent, when the test says so.
#pragma once

#include "platform/terminal/internal/test_hooks.h"
#include "platform/terminal/video.h"
#include "screen/screenkit.h"
#include "support/platform_start.h"

enum class TestMouse { untouched, absent, present };

inline void startScreenForTests(TestMouse mouse = TestMouse::untouched) {
    startPlatformForTests();
    platform::video().mode = 3;
    screen::detectScreen();
    if (mouse != TestMouse::untouched) {
        platform::mouseEnableForTests(mouse == TestMouse::present);
        screen::detectMouse();
    }
    screen::initScreenStore();
}
