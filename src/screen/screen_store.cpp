// Runs of screen cells copied between video memory and a buffer.
#include <cstddef>
#include <cstring>
#include <functional>

#include "platform/video.h"
#include "screen/screenkit.h"

namespace screen {

namespace {

constexpr std::uint32_t videoCells = platform::maxScreenRows * platform::screenColumns;

// No CGA here, so no retrace to wait for (see writeCells).
void waitForRetrace() {}

// A run that starts in video memory is cut at its end; any other run is taken as given.
std::uint32_t cellsWithin(const std::uint16_t* screen, std::uint32_t cells) {
    const std::uint16_t* video = platform::videoMemory();
    std::less<const std::uint16_t*> before;
    if (before(screen, video) || !before(screen, video + videoCells)) return cells;
    std::uint32_t room = std::uint32_t(video + videoCells - screen);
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
