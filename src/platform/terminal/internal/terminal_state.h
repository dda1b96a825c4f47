// The terminal room's state: video memory, the console's attribute, the keyboard
// buffer, the mouse driver, the drawing, the transcript and the terminal's set-up, in
// one record. What the signal handler reads lives here too, in fixed-size members.
#pragma once

#include <signal.h>
#include <termios.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/terminal/screen_render.h"
#include "platform/terminal/video.h"

namespace platform {

// The keyboard buffer over standard input or fed bytes (keyboard.cpp).
struct KeyboardInput {
    std::string pending; // read, not decoded yet (UTF-8)
    std::string carry;   // the start of a character in the locale's set, still to come
    std::chrono::steady_clock::time_point lastByte;
    bool ended = false; // standard input reached its end
    bool fed = false;
    std::deque<std::string> fedBursts; // each fed piece arrives at once, then a pause
    std::deque<std::uint8_t> keys;     // the BIOS buffer: characters, or 0 and a scan code
};

// The mouse driver (mouse.cpp).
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

// What the terminal shows, to draw by difference (terminal_draw.cpp).
struct Drawing {
    bool active = false;
    std::uint16_t shown[maxScreenRows * screenColumns]; // by terminal place
    std::uint16_t drawn[maxScreenRows * screenColumns]; // video memory at the last drawing
    TerminalPen pen;
    TerminalView view;
    std::chrono::steady_clock::time_point lastDrawn;
    bool small = false; // the terminal was smaller than the screen at some drawing
};

// The screen's rows printed without a terminal (transcript.cpp): what one reader has
// been shown of the top rows of the screen.
struct View {
    int fd = -1;       // where its lines go; -1: nowhere
    int shownRows = 0; // the top rows shown, each as shown[row] says
    std::string shown[maxScreenRows];

    void forget() { shownRows = 0; }
    // Row `row` left the screen: the rows below move up.
    void dropRow(int row) {
        if (row >= shownRows) return;
        std::move(shown + row + 1, shown + shownRows, shown + row);
        --shownRows;
    }
};

struct Transcript {
    bool on = false;
    View output; // standard output: the transcript itself
    View person; // a terminal that is not standard output, for the questions only
    int promptRow = -1;
};

// The terminal's set-up and its undo steps (terminal_setup.cpp).
using UndoStep = void (*)();
// Two buffers for the bytes that leave the screen, so that the handler never sees one
// half written.
struct LeaveBuffer {
    char bytes[128];
    std::size_t length;
};
enum class TerminalState { unused, active, released, finished };
constexpr int handledSignals = 5; // INT, TERM, HUP, QUIT and WINCH
struct TerminalSetup {
    UndoStep undoSteps[8];
    volatile std::sig_atomic_t undoCount = 0;
    termios savedModes, rawModes;
    LeaveBuffer leaveBuffers[2];
    volatile std::sig_atomic_t leaveCurrent = 0;
    struct sigaction savedActions[handledSignals];
    bool handled[handledSignals];
    void (*volatile onSignalRun)() = nullptr;
    TerminalState state = TerminalState::unused;
    bool drawingOn = false;
    bool mouseAvailable = false;
    bool mouseReporting = false; // the program reads the mouse now
    // Stopped from outside and continued (terminal_stop.cpp).
    struct sigaction savedStop, savedContinue;
    bool stopHandled = false, continueHandled = false;
};

VideoState blankVideo();

struct TerminalRoom {
    VideoState video = blankVideo();
    std::uint8_t textAttr = 0x07; // light grey on black
    KeyboardInput input;
    MouseDriver mouse;
    Drawing drawing;
    volatile std::sig_atomic_t resized = 0;
    Transcript transcript;
    TerminalSetup setup;
};
// The one record of the room, made on first use (at start-up).
TerminalRoom& terminalRoom();

} // namespace platform
