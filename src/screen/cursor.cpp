// The hardware cursor: place, read-back and shape; the screen facts the boxes use.
#include "platform/console.h"
#include "platform/video.h"
#include "screen/screenkit.h"

namespace screen {

namespace {

struct ScreenStore {
    std::uint8_t screenRows = 25;
    std::uint8_t shadowAttribute = 8;
};

ScreenStore& store() {
    static ScreenStore facts;
    return facts;
}

struct CursorShape {
    std::uint8_t first, last;
};
constexpr CursorShape colorHalf = {4, 7}, colorNormal = {6, 7};
constexpr CursorShape monoHalf = {8, 13}, monoNormal = {12, 13};

} // namespace

void initScreenStore() {
    store().screenRows = std::uint8_t(platform::videoRows());
    store().shadowAttribute = 8;
}

int screenRows() { return store().screenRows; }
std::uint8_t shadowAttribute() { return store().shadowAttribute; }

// Through the console's own placement, whose window is the whole screen: a place outside
// it is ignored.
void placeCursor(int column, int row) { platform::gotoXY(column, row); }

void setCursorPosition(int column, int row) { platform::setCursorPosition(column - 1, row - 1); }

CursorInfo readCursor() {
    const platform::VideoState& video = platform::video();
    return {video.cursorColumn + 1, video.cursorRow + 1, std::uint8_t(video.cursorStart & 0x0F),
            std::uint8_t(video.cursorEnd & 0x0F)};
}

// (0, 0) goes out as start line 20h, the BIOS's way of hiding the cursor. Read back, that
// is (0, 0) again, so a hidden cursor that was noted comes back hidden.
void setCursorShape(std::uint8_t first, std::uint8_t last) {
    if (first == 0 && last == 0) {
        platform::setCursorShape(0x20, 0);
    } else {
        platform::setCursorShape(first, last);
    }
}

void cursorHalf() {
    CursorShape shape = screenState().colorScreen ? colorHalf : monoHalf;
    setCursorShape(shape.first, shape.last);
}

void cursorNormal() {
    CursorShape shape = screenState().colorScreen ? colorNormal : monoNormal;
    setCursorShape(shape.first, shape.last);
}

void cursorHidden() { setCursorShape(0, 0); }

void keepInView(int column, int row, int width) { platform::setFocus(column - 1, row - 1, width); }

std::uint16_t* cellAddress(int column, int row) {
    return screenState().videoBase + (std::ptrdiff_t(row - 1) * 80 + (column - 1));
}

} // namespace screen
