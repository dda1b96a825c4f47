// The memory room's state: the conventional-memory block and the expanded memory, in one
// record. Tests set its failure switches to make the DOS services fail on purpose.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

// ---- conventional memory (memory.cpp) ------------------------------------------------
struct HeapState; // the heap's own record, in the data segment
struct Block {
    std::uint8_t* start = nullptr;
    std::uint32_t bytes = 0;
    std::uint32_t dataUsed = 0;
    HeapState* heap = nullptr;
    std::uint16_t paragraphs = 0; // of the DOS memory block, as resized
    // The next resize, or the next one that grows the block, fails with notEnoughMemory,
    // as DOS did when another program had taken the memory above.
    bool failNextResize = false;
    bool failNextGrow = false;
};

// ---- expanded memory (ems.cpp) -------------------------------------------------------
constexpr int physicalPages = 4;
constexpr int handleCount = 255;
constexpr std::uint16_t unmapped = 0xFFFF;

struct Mapping {
    std::uint16_t handle = unmapped;
    std::uint16_t logical = unmapped;
};
using PageMap = std::array<Mapping, physicalPages>;

struct Handle {
    bool inUse = false;
    bool mapSaved = false;
    std::vector<std::uint16_t> pages; // memfd page of each logical page
    PageMap saved;
};

struct EmsState {
    bool ready = false;
    bool enabled = false;
    int fd = -1;
    std::uint8_t* frame = nullptr;
    std::uint8_t* pages = nullptr; // all of the memfd, for the moves
    std::vector<bool> pageUsed;
    std::uint16_t freePages = 0;
    std::array<Handle, handleCount + 1> handles; // 0 is the system's, never handed out
    PageMap current;
    // Function 41h reports no page frame (segment 0), or the next mapsBeforeFailure
    // mappings succeed and every later one fails (-1: never fail).
    bool failFrame = false;
    int mapsBeforeFailure = -1;
};

struct MemoryState {
    Block block;
    EmsState ems;
};
// The one record of the room, made on first use (at start-up).
MemoryState& memoryState();

} // namespace platform
