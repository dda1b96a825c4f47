// Video memory and the BIOS cursor. The number of rows follows the terminal; the
// adapter is monochrome when the user asks for no colour.
#include "platform/video.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>

#include "platform/internal/terminal.h"

namespace platform {
namespace {

VideoState blankState() {
    VideoState s;
    for (std::uint16_t& cell : s.cells) cell = 0x0720;
    return s;
}
VideoState state = blankState();

// A smaller terminal shows the top rows.
int terminalRows() {
    if (!outputIsTerminal()) return 25;
    return std::clamp(terminalSize().rows, 25, maxScreenRows);
}

bool monochromeWanted() {
    const char* noColor = std::getenv("NO_COLOR");
    if (noColor && *noColor) return true;
    const char* screen = std::getenv("PAKPOST_SCREEN");
    return screen && strcasecmp(screen, "mono") == 0;
}

} // namespace

void initVideo() {
    state = blankState();
    state.rows = terminalRows();
    state.mode = monochromeWanted() ? 7 : 3;
    if (state.mode == 7) {
        state.cursorStart = 12;
        state.cursorEnd = 13;
    } else {
        state.cursorStart = 6;
        state.cursorEnd = 7;
    }
}

VideoState& video() { return state; }
std::uint16_t* videoMemory() { return state.cells; }
int videoRows() { return state.rows; }
std::uint8_t videoMode() { return state.mode; }

// As the BIOS kept it, a byte each: a cursor beyond the screen is simply not shown.
void setCursorPosition(int column, int row) {
    state.cursorColumn = column & 0xFF;
    state.cursorRow = row & 0xFF;
}

void setCursorShape(std::uint8_t start, std::uint8_t end) {
    state.cursorStart = start;
    state.cursorEnd = end;
}

void setFocus(int column, int row, int width) {
    state.focusColumn = column;
    state.focusRow = row;
    state.focusWidth = width;
}

void refreshScreen() { drawScreen(); }
void refreshScreenSometimes() { drawScreenSometimes(); }

} // namespace platform
