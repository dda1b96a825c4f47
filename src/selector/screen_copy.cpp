/*
 * Saves the text screen to a heap block and writes it back. The size is worked out anew at each
 * call, 4000 bytes for 25 rows, so the row count must not change between taking a copy and putting
 * it back.
 */
#include "selector/screen_copy.h"

#include "platform/memory/memory.h"
#include "screen/screenkit.h"

namespace {

std::uint32_t screenCells() { return std::uint32_t(screen::screenRows()) * 80; }

} // namespace

std::uint16_t* takeScreenCopy() {
    std::uint32_t bytes = screenCells() * sizeof(std::uint16_t);
    if (platform::heapMaxAvail() < bytes) return nullptr;
    auto* copy = static_cast<std::uint16_t*>(platform::heapAllocate(bytes));
    if (copy) screen::copyFromScreen(screen::cellAddress(1, 1), copy, screenCells());
    return copy;
}

void putScreenCopy(const std::uint16_t* copy) {
    screen::copyToScreen(copy, screen::cellAddress(1, 1), screenCells());
}

void releaseScreenCopy(std::uint16_t* copy) {
    if (copy) platform::heapFree(copy);
}
