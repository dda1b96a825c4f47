// Runs of screen cells copied between video memory and a buffer.
#include <cstring>

#include "screen/screenkit.h"
#include "screen/video_memory.h"

namespace screen {

namespace {

// A run that starts in video memory is cut at its end; any other run is taken as given.
std::uint32_t cellsWithin(const std::uint16_t* screen, std::uint32_t cells) {
    std::ptrdiff_t at = videoCellOf(screen);
    if (at < 0) return cells;
    std::uint32_t room = std::uint32_t(videoCells - at);
    return cells < room ? cells : room;
}

void copyCells(const std::uint16_t* source, std::uint16_t* destination, std::uint32_t cells) {
    if (cells == 0) return;
    if (!screenState().snowSafe) {
        std::memmove(destination, source, cells * sizeof(std::uint16_t));
        return;
    }
    for (std::uint32_t i = 0; i < cells; ++i) {
        waitForRetrace();
        destination[i] = source[i];
    }
}

} // namespace

void copyFromScreen(const std::uint16_t* source, std::uint16_t* destination, std::uint32_t cells) {
    copyCells(source, destination, cellsWithin(source, cells));
}

void copyToScreen(const std::uint16_t* source, std::uint16_t* destination, std::uint32_t cells) {
    copyCells(source, destination, cellsWithin(destination, cells));
}

} // namespace screen
