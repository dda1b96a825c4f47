// The mouse driver over the terminal's mouse reports. The program uses the mouse as a
// pointing stick, so the pointer moves by the distance the terminal reports between
// two reports, whatever the absolute place; a wheel step moves it three rows.
#include "platform/internal/test_hooks.h"
#include "platform/mouse.h"

#include <algorithm>

#include "platform/internal/input_internal.h"
#include "platform/internal/terminal_internal.h"
#include "platform/video.h"

namespace platform {
namespace {

constexpr int cellUnits = 8;
constexpr int wheelStep = 3 * cellUnits;

struct MouseDriver {
    bool present = false;
    bool terminalReports = false;
    bool forTests = false;
    std::uint16_t buttons = 0; // bit 0 left, bit 1 right, bit 2 middle
    std::uint16_t unseen = 0;  // pressed since the last look, held or not
    std::uint16_t presses[3] = {0, 0, 0};
    int x = 0, y = 0; // eighths of a cell
    bool seenReport = false;
    int lastColumn = 0, lastRow = 0;
};
MouseDriver driver;

// The report's button (0 left, 1 middle, 2 right) as the driver numbers it.
struct ButtonOf {
    std::uint16_t bit;
    int index;
};
constexpr ButtonOf buttonsOfReport[3] = {{1, 0}, {4, 2}, {2, 1}};

void keepOnScreen() {
    driver.x = std::clamp(driver.x, 0, screenColumns * cellUnits - 1);
    driver.y = std::clamp(driver.y, 0, videoRows() * cellUnits - 1);
}

void moveBy(const MouseReport& r) {
    if (driver.seenReport) {
        driver.x += (r.column - driver.lastColumn) * cellUnits;
        driver.y += (r.row - driver.lastRow) * cellUnits;
    }
    driver.seenReport = true;
    driver.lastColumn = r.column;
    driver.lastRow = r.row;
}

void pressOrRelease(const MouseReport& r) {
    int button = r.code & 3;
    if (button == 3) { // the old form's release names no button
        driver.buttons = 0;
        return;
    }
    const ButtonOf& b = buttonsOfReport[button];
    if (r.release) {
        driver.buttons = std::uint16_t(driver.buttons & ~b.bit);
    } else {
        driver.buttons = std::uint16_t(driver.buttons | b.bit);
        driver.unseen = std::uint16_t(driver.unseen | b.bit);
        ++driver.presses[b.index];
    }
}

} // namespace

void setMousePresent(bool present) {
    driver.terminalReports = present;
    driver.present = driver.terminalReports || driver.forTests;
}

void mouseTakeReport(const MouseReport& r) {
    if (!driver.present) return;
    moveBy(r);
    if (r.code & 64) { // wheel: 64 up, 65 down; sideways wheels move nothing
        if ((r.code & 3) == 0) driver.y -= wheelStep;
        if ((r.code & 3) == 1) driver.y += wheelStep;
    } else if (!(r.code & 32)) {
        pressOrRelease(r);
    }
    keepOnScreen();
}

bool mouseVectorInstalled() { return driver.present; }

std::uint16_t mouseReset() {
    if (!driver.present) return 0;
    driver.buttons = 0;
    driver.unseen = 0;
    driver.seenReport = false;
    for (std::uint16_t& p : driver.presses)
        p = 0;
    driver.x = screenColumns * cellUnits / 2;
    driver.y = videoRows() * cellUnits / 2;
    return 0xFFFF;
}

// A press shows as held at the first look after it, even when its release came before
// that look (a tap: both in one read), so that every press is seen once as a click.
void mouseReadState(std::uint16_t& buttons, std::uint16_t& x, std::uint16_t& y) {
    pumpInput(0);
    buttons = std::uint16_t(driver.buttons | driver.unseen);
    driver.unseen = 0;
    x = std::uint16_t(driver.x);
    y = std::uint16_t(driver.y);
}

void mouseSetPosition(std::uint16_t x, std::uint16_t y) {
    driver.x = x;
    driver.y = y;
    keepOnScreen();
}

std::uint16_t mousePressCount(std::uint16_t button) {
    pumpInput(0);
    if (button > 2) return 0;
    std::uint16_t n = driver.presses[button];
    driver.presses[button] = 0;
    return n;
}

void mouseTracking(bool on) {
    driver.seenReport = false; // moves count from the first report after a pause
    setMouseReporting(on);
}

void mouseEnableForTests(bool present) {
    driver.forTests = present;
    driver.present = driver.terminalReports || driver.forTests;
}

} // namespace platform
