// Finding the text screen, and writing text straight into video memory.
#include "screen/screenkit.h"
#include "screen/video_memory.h"

namespace screen {

ScreenState& screenState() {
    static ScreenState state;
    return state;
}

std::uint8_t readVideoMode() { return platform::videoMode(); }

// The adapter is always one that needs no retrace waits.
bool detectEgaVga() { return true; }

void detectScreen() {
    ScreenState& state = screenState();
    state.videoBase = platform::videoMemory();
    if (readVideoMode() == 7) {
        state.snowSafe = false;
        state.colorScreen = false;
    } else {
        state.snowSafe = !detectEgaVga();
        state.colorScreen = true;
    }
}

std::uint8_t makeAttribute(std::uint8_t foreground, std::uint8_t background) {
    return std::uint8_t((background << 4) | foreground);
}

// Widths arrive as bytes: a negative width is a large count, and that gives one copy.
std::string fillString(std::uint8_t count, char character) {
    if (count > 80) return std::string(1, character);
    return std::string(count, character);
}

// Text that passes column 80 goes on in the next row, as it did on the PC. In video
// memory, cells before the first and after the last are left alone; any other base must
// have room for every cell written.
void writeCells(std::uint16_t* base, int rowWidth, int column, int row, std::uint8_t attribute,
                std::string_view text) {
    if (base == nullptr) return;
    std::ptrdiff_t start = std::ptrdiff_t(row - 1) * rowWidth + (column - 1);
    std::ptrdiff_t inVideo = videoCellOf(base);
    std::uint16_t high = std::uint16_t(attribute << 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::ptrdiff_t cell = start + std::ptrdiff_t(i);
        if (inVideo >= 0 && (inVideo + cell < 0 || inVideo + cell >= videoCells)) continue;
        if (screenState().snowSafe) waitForRetrace();
        base[cell] = std::uint16_t(high | std::uint8_t(text[i]));
    }
}

void putText(int column, int row, std::uint8_t attribute, std::string_view text) {
    writeCells(screenState().videoBase, 80, column, row, attribute, text.substr(0, 80));
}

void putTextColored(int column, int row, std::uint8_t foreground, std::uint8_t background,
                    std::string_view text) {
    putText(column, row, makeAttribute(foreground, background), text);
}

// A text as wide as the span or wider starts at the left column and is not cut to it.
void putTextCentered(int left, int right, int row, std::uint8_t foreground,
                     std::uint8_t background, std::string_view text) {
    text = text.substr(0, 80);
    int span = right - left + 1;
    int length = int(text.size());
    int column = length >= span ? left : left + (span - length) / 2;
    putTextColored(column, row, foreground, background, text);
}

} // namespace screen
