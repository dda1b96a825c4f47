// The console stream as the run time's CRT unit gave it: a text attribute, and text
// written at the BIOS cursor that wraps at column 80 and scrolls the whole screen.
#include "platform/terminal/console.h"

#include <algorithm>

#include "platform/terminal/internal/terminal_state.h"
#include "platform/terminal/internal/test_hooks.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"

namespace platform {
namespace {

constexpr std::uint8_t startAttribute = 0x07;   // light grey on black
std::uint8_t& currentAttr = terminalRoom().textAttr;

std::uint16_t blankCell() { return std::uint16_t(currentAttr << 8 | 0x20); }

std::uint16_t* rowCells(int row) { return videoMemory() + row * screenColumns; }

void fillRow(int row) { std::fill_n(rowCells(row), screenColumns, blankCell()); }

// The rows from `row` down move up one; the bottom row is blanked in the text attribute.
void removeRow(int row) {
    int rows = videoRows();
    std::copy(rowCells(row + 1), rowCells(rows), rowCells(row));
    fillRow(rows - 1);
}

struct Cursor {
    int column, row;   // 0-based, always inside the screen
};

// A BIOS cursor placed beyond the screen is written at the nearest cell.
Cursor cursor() {
    const VideoState& v = video();
    return {std::min(v.cursorColumn, screenColumns - 1), std::min(v.cursorRow, v.rows - 1)};
}

void place(Cursor c) { setCursorPosition(c.column, c.row); }

void lineFeed(Cursor& c) {
    if (c.row + 1 < videoRows()) {
        ++c.row;
        return;
    }
    transcriptRowLeaving(0);
    removeRow(0);
}

void put(Cursor& c, char ch) {
    rowCells(c.row)[c.column] = std::uint16_t(currentAttr << 8 | std::uint8_t(ch));
    if (++c.column < screenColumns) return;
    c.column = 0;
    lineFeed(c);
}

} // namespace

void textColor(std::uint8_t colour) { currentAttr = std::uint8_t((currentAttr & 0x70) | (colour & 0x8F)); }
void textBackground(std::uint8_t colour) {
    currentAttr = std::uint8_t((currentAttr & 0x8F) | ((colour & 7) << 4));
}
std::uint8_t textAttr() { return currentAttr; }
void setTextAttr(std::uint8_t attr) { currentAttr = attr; }
std::uint8_t startupAttribute() { return startAttribute; }

void clrScr() {
    transcriptScreenClearing();
    for (int row = 0; row < videoRows(); ++row) fillRow(row);
    setCursorPosition(0, 0);
    drawScreenSometimes();
}

// Out of range coordinates leave the cursor where it is, as the CRT unit did.
void gotoXY(int column, int row) {
    if (column < 1 || column > screenColumns || row < 1 || row > videoRows()) return;
    setCursorPosition(column - 1, row - 1);
}

int whereX() { return cursor().column + 1; }
int whereY() { return cursor().row + 1; }

void delLine() { removeRow(cursor().row); }

void write(std::string_view cp437) {
    Cursor c = cursor();
    for (char ch : cp437) {
        switch (ch) {
        case '\r': c.column = 0; break;
        case '\n': lineFeed(c); break;
        case '\b':
            if (c.column > 0) --c.column;
            break;
        case '\a':
            place(c);
            ringBell();
            break;
        default: put(c, ch);
        }
    }
    place(c);
    drawScreenSometimes();
}

void writeLine(std::string_view cp437) {
    write(cp437);
    write("\r\n");
}

} // namespace platform
