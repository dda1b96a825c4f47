// One wait for a key or a mouse action. The mouse is a pointing stick: its pointer is
// centred before every wait and never shown; moving it away gives a direction code.
#include <array>

#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/mouse.h"
#include "screen/screenkit.h"

namespace screen {

namespace {

constexpr int centreColumn = 40, centreRow = 13;

// The extended keys that are passed on, by their scan codes; the rest are dropped.
struct ScanRange {
    std::uint8_t first, last, offset;
};
constexpr std::array<ScanRange, 10> passedScanCodes = {{
    {15, 15, 128},
    {16, 25, 128},
    {30, 38, 128},
    {44, 50, 128},
    {59, 68, 128},
    {71, 73, 128},
    {75, 75, 128},
    {77, 77, 128},
    {79, 127, 128},
    {128, 140, 6},
}};

std::uint8_t buttonCode(const MouseReading& reading) {
    if (reading.buttons == 1) return keyLeftButton;
    if (reading.buttons == 2) return keyRightButton;
    return 0;
}

// A held button repeats: the 200 ms sets the rate, and the presses counted meanwhile
// are thrown away.
void settleButton(int button) {
    platform::delay(200);
    while (buttonPressed(button)) {
    }
}

// The mouse's part of one pass of the poll: a code, or 0.
std::uint8_t pollMouse() {
    MouseReading reading = readMouse();
    std::uint8_t button = buttonCode(reading);
    if (button == keyLeftButton) settleButton(0);
    if (button == keyRightButton) settleButton(1);
    return mouseCode(reading, inputState());
}

std::uint8_t readKeyboard() {
    for (;;) {
        std::uint8_t character = platform::readKey();
        if (character != 0) {
            inputState().lastKeyExtended = false;
            return character;
        }
        inputState().lastKeyExtended = true;
        std::uint8_t code = extendedKeyCode(platform::readKey());
        if (code != 0) return code;
    }
}

} // namespace

InputState& inputState() {
    static InputState state;
    return state;
}

bool resetMouse() { return platform::mouseReset() != 0; }

void detectMouse() {
    InputState& state = inputState();
    state.mousePresent = platform::mouseVectorInstalled() && resetMouse();
    if (state.mousePresent) {
        state.mouseRowThreshold = 1;
        state.mouseColumnThreshold = 1;
    }
}

MouseReading readMouse() {
    std::uint16_t buttons = 0, x = 0, y = 0;
    platform::mouseReadState(buttons, x, y);
    return {buttons, x / 8, y / 8};
}

void placeMouse(int column, int row) {
    platform::mouseSetPosition(std::uint16_t(column * 8 - 1), std::uint16_t(row * 8 - 1));
}

bool buttonPressed(int button) { return platform::mousePressCount(std::uint16_t(button)) > 0; }

// The row and column are compared with 13 and 40 while the pointer was centred at
// 12 and 39 (0-based): one row up is a step, one row down is not. Kept as the program had it.
std::uint8_t mouseCode(const MouseReading& reading, const InputState& state) {
    if (reading.row - centreRow > state.mouseRowThreshold) return keyMouseDown;
    if (centreRow - reading.row > state.mouseRowThreshold) return keyMouseUp;
    if (reading.column - centreColumn > state.mouseColumnThreshold) return keyMouseRight;
    if (centreColumn - reading.column > state.mouseColumnThreshold) return keyMouseLeft;
    return buttonCode(reading);
}

std::uint8_t extendedKeyCode(std::uint8_t scanCode) {
    for (const ScanRange& range : passedScanCodes) {
        if (scanCode >= range.first && scanCode <= range.last)
            return std::uint8_t(scanCode + range.offset);
    }
    return 0;
}

// A mouse code wins over a key that waits at the same time; the key stays for the next
// call. Once the input has ended the keyboard gives Esc, so the wait always ends.
std::uint8_t waitInput() {
    InputState& state = inputState();
    if (state.mousePresent) placeMouse(centreColumn, centreRow);
    for (;;) {
        std::uint8_t code = state.mousePresent ? pollMouse() : 0;
        if (code != 0) {
            state.lastKeyExtended = true;
            return code;
        }
        if (platform::keyPressed()) break;
    }
    return readKeyboard();
}

} // namespace screen
