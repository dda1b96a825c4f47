// Text video memory: 16-bit cells (CP437 character in the low byte, attribute in the
// high byte), 80 columns by videoRows() rows, with the BIOS cursor beside it. Both the
// console stream and the screen toolkit write here; the layer draws it onto a terminal.
#pragma once

#include <cstdint>

namespace platform {

constexpr int screenColumns = 80;
constexpr int maxScreenRows = 100;

struct VideoState {
    std::uint16_t cells[maxScreenRows * screenColumns];
    int rows = 25;
    std::uint8_t mode = 3;          // BIOS video mode: 3 colour text, 7 monochrome
    int cursorColumn = 0;           // 0-based, as the BIOS keeps it
    int cursorRow = 0;
    std::uint8_t cursorStart = 6;   // scan lines; bit 5 (0x20) of the start hides it
    std::uint8_t cursorEnd = 7;
    // While the cursor is hidden, the cells the eye is on (a highlighted entry); a
    // terminal smaller than the screen keeps them in view. Width 0: none.
    int focusColumn = 0, focusRow = 0, focusWidth = 0;
};

void initVideo();                   // called by platformStart
VideoState& video();
std::uint16_t* videoMemory();       // cell 0 is the top left corner
int videoRows();                    // at least 25
std::uint8_t videoMode();
void setCursorPosition(int column, int row);     // 0-based
void setCursorShape(std::uint8_t start, std::uint8_t end);
void setFocus(int column, int row, int width);   // 0-based; width 0 clears it

// Draws the cells that changed since the last drawing onto the terminal (nothing
// without one). The layer calls it before every wait, delay, tone and child, at the
// end, and at a bounded rate during long work; callers never need to.
void refreshScreen();
// Draws at most a few times a second: for loops that write much and wait for nothing.
void refreshScreenSometimes();

} // namespace platform
