// Inside ScreenKit: where a pointer lies in video memory, and the retrace wait of a CGA.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/terminal/video.h"

namespace screen {

constexpr std::ptrdiff_t videoCells = platform::maxScreenRows * platform::screenColumns;

// The cell number of an address in video memory, or -1 when it lies elsewhere.
inline std::ptrdiff_t videoCellOf(const std::uint16_t* address) {
    const std::uint16_t* video = platform::videoMemory();
    std::less<const std::uint16_t*> before;
    if (before(address, video) || !before(address, video + videoCells)) return -1;
    return address - video;
}

// Waits for the display's retrace before a cell is touched, so that a CGA shows no snow.
// There is no CGA here (detectEgaVga always answers), so nothing ever waits.
inline void waitForRetrace() {}

} // namespace screen
