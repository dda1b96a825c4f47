// Drawing video memory onto the terminal by difference: beside video memory the layer
// keeps what the terminal shows, and sends only what changed since the last drawing.
#include <algorithm>
#include <chrono>
#include <csignal>

#include "platform/screen_render.h"
#include "platform/internal/terminal.h"
#include "platform/internal/terminal_internal.h"
#include "platform/video.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto drawInterval = std::chrono::milliseconds(50);   // at most 20 drawings a second

struct Drawing {
    bool active = false;
    std::uint16_t shown[maxScreenRows * screenColumns];
    TerminalPen pen;
    TerminalView view;
    Clock::time_point lastDrawn;
};
Drawing drawing;
volatile std::sig_atomic_t resized = 0;

TerminalView currentView() {
    TerminalView view;
    TerminalSize size = terminalSize();
    if (size.rows > 0 && size.columns > 0) {
        view.rows = size.rows;
        view.columns = size.columns;
    }
    view.colour = videoMode() != 7;
    return view;
}

// Clears the terminal; light grey on black is the terminal's own colours, so a cleared
// terminal shows blank cells of attribute 7.
void clearTerminal() {
    drawing.view = currentView();
    writeToTerminal("\x1b[0m\x1b[H\x1b[2J");
    drawing.pen = TerminalPen{};
    drawing.pen.row = drawing.pen.column = 0;
    drawing.pen.sgrKnown = true;
    std::fill(std::begin(drawing.shown), std::end(drawing.shown), std::uint16_t(0x0720));
}

} // namespace

void startDrawing() {
    resized = 0;
    clearTerminal();
    drawing.active = true;
    drawScreen();
    setLeaveSequence(drawingLeaveSequence(true));
}

void stopDrawing() { drawing.active = false; }

bool terminalActive() { return drawing.active; }

void noteTerminalResized() { resized = 1; }

std::string drawingLeaveSequence(bool belowOutput) {
    return leaveSequence(drawing.shown, video(), drawing.view, drawing.pen, belowOutput);
}

void drawScreen() {
    if (!drawing.active) return;
    if (resized) {
        resized = 0;
        clearTerminal();
    }
    std::string out;
    const VideoState& v = video();
    renderDifference(drawing.shown, v.cells, v.rows, drawing.view, drawing.pen, out);
    renderCursor(v, drawing.view, drawing.pen, out);
    drawing.lastDrawn = Clock::now();
    if (out.empty()) return;
    writeToTerminal(out);
    std::copy_n(v.cells, v.rows * screenColumns, drawing.shown);
    setLeaveSequence(drawingLeaveSequence(true));
}

void drawScreenSometimes() {
    if (drawing.active && Clock::now() - drawing.lastDrawn >= drawInterval) drawScreen();
}

void ringBell() {
    if (!drawing.active) return;
    drawScreen();
    writeToTerminal("\a");
}

} // namespace platform
