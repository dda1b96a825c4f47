// Conventional memory: one block laid out as MS-DOS laid out the program. First the
// resident part (which holds the swap facility's control block), then the data
// segment with the records that live for the whole run, then the heap.
#pragma once

#include <cstdint>
#include <new>

#include "platform/dos_error.h"

namespace platform {

constexpr std::uint32_t residentBytes = 12272;
constexpr std::uint32_t dataSegmentBytes = 32768;

// Maps the block, PAKPOST_MEMORY kilobytes (default 640). Called by platformStart.
void initConventionalMemory();
std::uint8_t* memoryStart();
std::uint32_t memoryBytes();
// PAKPOST_MEMORY as asked (0 when it is not set or not a number) and the kilobytes used:
// the default, or the asked size held to what the layer can give (64 to 1023).
struct MemorySetting {
    long asked;
    std::uint32_t used;
};
MemorySetting memorySetting();
std::uint8_t* residentArea();   // the first residentBytes of the block
std::uint8_t* imageStart();     // just after the resident part: the swap image starts here

// Start-up only: a zeroed, aligned place for a record in the data segment.
void* dataSegmentAllocate(std::uint32_t bytes, std::uint32_t align);
template <class T>
T* placeInDataSegment() {
    return new (dataSegmentAllocate(sizeof(T), alignof(T))) T();
}

// The heap: first fit over the rest of the block.
void* heapAllocate(std::uint32_t bytes);          // nullptr when there is no room
void heapFree(void* block);
std::uint32_t heapMaxAvail();                     // the largest block that can be allocated
std::uint32_t heapMemAvail();                     // all free bytes
std::uint8_t* heapTop();                          // just above the highest block in use

// Gives the whole pages inside [start, start + bytes) back to the kernel; their bytes
// read as zero afterwards until written again.
void discardPages(void* start, std::uint32_t bytes);
// Gives the pages of a range memory again at once, ahead of a copy that fills them: one
// call instead of a fault on each page. Their contents are left as they are. False when
// the system has no memory for them (a kernel that cannot do this says nothing, and the
// pages come on first touch as before).
bool preparePages(void* start, std::uint32_t bytes);

// The program's DOS memory block, in paragraphs of 16 bytes.
std::uint16_t memoryBlockParagraphs();
// Shrinking succeeds down to one paragraph; growing succeeds up to the size at start.
DosError resizeMemoryBlock(std::uint16_t paragraphs);

} // namespace platform
