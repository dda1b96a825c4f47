// Drawing video memory onto the terminal by difference: beside video memory the layer
// keeps what the terminal shows, and sends only what changed since the last drawing.
// A terminal smaller than the screen shows a window of it that follows the cursor.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>

#include "platform/glyphs.h"
#include "platform/internal/terminal.h"
#include "platform/internal/terminal_internal.h"
#include "platform/screen_render.h"
#include "platform/screen_text.h"
#include "platform/video.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto drawInterval = std::chrono::milliseconds(50); // at most 20 drawings a second

struct Drawing {
    bool active = false;
    std::uint16_t shown[maxScreenRows * screenColumns]; // by terminal place
    std::uint16_t drawn[maxScreenRows * screenColumns]; // video memory at the last drawing
    TerminalPen pen;
    TerminalView view;
    Clock::time_point lastDrawn;
    bool small = false; // the terminal was smaller than the screen at some drawing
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
    view.glyphs = &localeGlyphs();
    return view;
}

// The lowest row of video memory that changed since the last drawing and holds text, or
// -1: a row that was blanked shows nothing to follow.
int newestRow(const VideoState& v) {
    for (int r = v.rows - 1; r >= 0; --r)
        if (rowHoldsText(v.cells + r * screenColumns) &&
            !std::equal(v.cells + r * screenColumns, v.cells + (r + 1) * screenColumns,
                        drawing.drawn + r * screenColumns))
            return r;
    return -1;
}

// The window keeps the shown cursor in sight, and the newest row written when it can:
// what is typed, and the latest report line. While the cursor is hidden, the focus (the
// highlighted entry) takes its place, the whole of it when it fits. When all the text
// fits in the terminal with the cursor, the window shows it from the top: the end
// screen, after a menu low on the screen, is seen whole; so are the rows from their
// start while the cursor is within the terminal's width.
void followCursor(TerminalView& view, const VideoState& v) {
    bool shown =
        (v.cursorStart & 0x20) == 0 && v.cursorRow < v.rows && v.cursorColumn < screenColumns;
    bool focus = !shown && v.focusWidth > 0;
    int row = shown ? v.cursorRow : focus ? v.focusRow : -1;
    int column = shown ? v.cursorColumn : focus ? v.focusColumn : -1;
    int lastColumn = focus ? v.focusColumn + v.focusWidth - 1 : -1;
    int used = std::max(rowsHoldingText(v.cells, v.rows), shown ? v.cursorRow + 1 : 0);
    if (used <= view.rows) view.firstRow = 0;
    if (shown && v.cursorColumn < view.columns) view.firstColumn = 0; // labels start at the left
    view.firstRow = windowKeeping(view.firstRow, row, newestRow(v), view.rows, v.rows);
    view.firstColumn =
        windowKeeping(view.firstColumn, column, lastColumn, view.columns, screenColumns);
}

// What the terminal shows now: the view's window of video memory, by terminal place.
void noteShown(const VideoState& v) {
    const TerminalView& view = drawing.view;
    int rows = std::min(v.rows - view.firstRow, view.rows);
    int columns = std::min(screenColumns - view.firstColumn, view.columns);
    for (int r = 0; r < rows; ++r)
        std::copy_n(v.cells + (view.firstRow + r) * screenColumns + view.firstColumn, columns,
                    drawing.shown + r * screenColumns);
}

// Clears the terminal; light grey on black is the terminal's own colours, so a cleared
// terminal shows blank cells of attribute 7.
void clearTerminal(int firstRow = 0, int firstColumn = 0) {
    drawing.view = currentView();
    drawing.view.firstRow = firstRow;
    drawing.view.firstColumn = firstColumn;
    writeToTerminal("\x1b[0m\x1b[H\x1b[2J");
    drawing.pen = TerminalPen{};
    drawing.pen.row = drawing.pen.column = 0;
    drawing.pen.sgrKnown = true;
    std::fill(std::begin(drawing.shown), std::end(drawing.shown), std::uint16_t(0x0720));
    std::fill(std::begin(drawing.drawn), std::end(drawing.drawn), std::uint16_t(0x0720));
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

namespace {

// The text in lines of at most `width` characters, broken at blanks where it can.
std::string wrapped(const std::string& text, int width) {
    std::string out;
    std::size_t start = 0;
    while (text.size() - start > std::size_t(width)) {
        std::size_t cut = text.rfind(' ', start + std::size_t(width));
        if (cut == std::string::npos || cut <= start) cut = start + std::size_t(width);
        out += text.substr(start, cut - start) + "\r\n";
        start = text[cut] == ' ' ? cut + 1 : cut;
    }
    return out + text.substr(start) + "\r\n";
}

} // namespace

std::string smallTerminalNotice() {
    if (!drawing.small) return {};
    // A size is never broken: its blanks are held as \x01 while the text is wrapped.
    std::string notice = "PAKPOST needs a terminal of at least 80\x01x\x01" "25; this one is " +
                         std::to_string(drawing.view.columns) + "\x01x\x01" +
                         std::to_string(drawing.view.rows) +
                         ", so it showed the part of the screen around the cursor.";
    std::string text = wrapped(notice, std::max(drawing.view.columns, 20));
    std::replace(text.begin(), text.end(), '\x01', ' ');
    return text;
}

void noteTerminalResized() { resized = 1; }

std::string drawingLeaveSequence(bool belowOutput) {
    return leaveSequence(drawing.shown, video(), drawing.view, drawing.pen, belowOutput);
}

void drawScreen() {
    if (!drawing.active) return;
    const VideoState& v = video();
    if (resized) {
        resized = 0;
        clearTerminal(drawing.view.firstRow, drawing.view.firstColumn);
    }
    TerminalView view = drawing.view;
    followCursor(view, v);
    if (view.firstRow != drawing.view.firstRow || view.firstColumn != drawing.view.firstColumn)
        clearTerminal(view.firstRow, view.firstColumn);
    drawing.small =
        drawing.small || drawing.view.rows < v.rows || drawing.view.columns < screenColumns;
    std::string out;
    renderDifference(drawing.shown, v.cells, v.rows, drawing.view, drawing.pen, out);
    renderCursor(v, drawing.view, drawing.pen, out);
    drawing.lastDrawn = Clock::now();
    if (out.empty()) return;
    writeToTerminal(out);
    noteShown(v);
    std::copy_n(v.cells, v.rows * screenColumns, drawing.drawn);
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
