// Conventional memory: one mapped block with the resident part, the data segment and
// the heap. The heap keeps all of its bookkeeping inside the block, below its top, so
// that an image of the block up to the top of the heap holds the whole heap: swapped
// out and back in byte for byte, the heap is as it was.
#include "platform/memory/memory.h"
#include "platform/memory/internal/memory_state.h"
#include "platform/memory/internal/test_hooks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

// The heap's own record, first in the data segment: it is part of the image.
struct HeapState {
    std::uint32_t origin;   // offset of the first heap byte
    std::uint32_t top;      // offset just above the highest area in use
    std::uint32_t end;      // offset just above the last heap byte
    std::uint32_t freeList; // free areas below top, in address order
};

MemoryState& memoryState() {
    static MemoryState state;
    return state;
}

namespace {

constexpr std::uint32_t defaultKilobytes = 640;
constexpr std::uint32_t minimumKilobytes = 64;
constexpr std::uint32_t maximumKilobytes = 1023;   // the block size must fit 16-bit paragraphs
constexpr std::uint32_t granule = 16;              // blocks and headers are whole paragraphs
constexpr std::uint32_t noBlock = 0;               // offset 0 is the resident part: never a heap block

// A heap area, free or in use, starts with this header; a block in use hands out the
// bytes after it. Offsets count from the start of the conventional-memory block.
struct BlockHeader {
    std::uint32_t size;      // of the whole area, header included
    std::uint32_t next;      // free areas only: the next free area up, or noBlock
    std::uint32_t unused[2];
};
static_assert(sizeof(BlockHeader) == granule);

Block& block = memoryState().block;

std::uint32_t roundUp(std::uint32_t value, std::uint32_t to) { return (value + to - 1) / to * to; }

// PAKPOST_MEMORY as a number of kilobytes; 0 when it is not set or no such number.
long askedKilobytes() {
    const char* text = std::getenv("PAKPOST_MEMORY");
    if (!text || !*text) return 0;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    return *end || value <= 0 ? 0 : value;
}

std::uint32_t configuredKilobytes() {
    long value = askedKilobytes();
    if (value == 0) return defaultKilobytes;
    if (value < long(minimumKilobytes)) return minimumKilobytes;
    if (value > long(maximumKilobytes)) return maximumKilobytes;
    return std::uint32_t(value);
}

BlockHeader* header(std::uint32_t offset) { return reinterpret_cast<BlockHeader*>(block.start + offset); }
std::uint32_t offsetOf(const void* p) { return std::uint32_t(static_cast<const std::uint8_t*>(p) - block.start); }

// What an area of the given size can hand out: all of it but its header.
std::uint32_t usable(std::uint32_t area) {
    return area >= sizeof(BlockHeader) ? area - std::uint32_t(sizeof(BlockHeader)) : 0;
}

std::uint32_t areaFor(std::uint32_t bytes) {
    if (bytes == 0) bytes = 1;
    if (bytes > block.bytes) return 0;
    return roundUp(bytes, granule) + sizeof(BlockHeader);
}

// Takes the free area at `offset` (whose predecessor in the list is `previous`) for
// an allocation of `area` bytes, splitting off what is left.
void takeFree(std::uint32_t previous, std::uint32_t offset, std::uint32_t area) {
    HeapState& h = *block.heap;
    BlockHeader* b = header(offset);
    std::uint32_t rest = b->size - area;
    std::uint32_t following = b->next;
    if (rest >= sizeof(BlockHeader) + granule) {
        BlockHeader* r = header(offset + area);
        r->size = rest;
        r->next = following;
        following = offset + area;
        b->size = area;
    }
    if (previous == noBlock) h.freeList = following;
    else header(previous)->next = following;
    b->next = noBlock;
}

// Free areas that end at the top are given back to the space above the top.
void lowerTop() {
    HeapState& h = *block.heap;
    for (;;) {
        std::uint32_t previous = noBlock, last = h.freeList;
        if (last == noBlock) return;
        while (header(last)->next != noBlock) {
            previous = last;
            last = header(last)->next;
        }
        if (last + header(last)->size != h.top) return;
        h.top = last;
        if (previous == noBlock) h.freeList = noBlock;
        else header(previous)->next = noBlock;
    }
}

} // namespace

void initConventionalMemory() {
    if (block.start) return;
    std::uint32_t bytes = configuredKilobytes() * 1024;
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        std::fputs("Not enough memory for PAKPOST\n", stderr);
        std::_Exit(8);
    }
    block.start = static_cast<std::uint8_t*>(p);
    block.bytes = bytes;
    block.paragraphs = std::uint16_t(bytes / 16);
    block.heap = static_cast<HeapState*>(dataSegmentAllocate(sizeof(HeapState), alignof(HeapState)));
    block.heap->origin = residentBytes + dataSegmentBytes;
    block.heap->top = block.heap->origin;
    block.heap->end = bytes;
    block.heap->freeList = noBlock;
}

std::uint8_t* memoryStart() { return block.start; }
std::uint32_t memoryBytes() { return block.bytes; }

MemorySetting memorySetting() { return {askedKilobytes(), configuredKilobytes()}; }
std::uint8_t* residentArea() { return block.start; }
std::uint8_t* imageStart() { return block.start + residentBytes; }

void* dataSegmentAllocate(std::uint32_t bytes, std::uint32_t align) {
    initConventionalMemory();
    if (align == 0) align = 1;
    std::uint32_t at = roundUp(block.dataUsed, align);
    if (at + bytes > dataSegmentBytes) {
        std::fputs("PAKPOST: the data segment is full\n", stderr);
        std::abort();
    }
    block.dataUsed = at + bytes;
    return imageStart() + at;   // the block is fresh from mmap: already zero
}

void* heapAllocate(std::uint32_t bytes) {
    HeapState& h = *block.heap;
    std::uint32_t area = areaFor(bytes);
    if (area == 0) return nullptr;
    std::uint32_t previous = noBlock;
    for (std::uint32_t at = h.freeList; at != noBlock; previous = at, at = header(at)->next) {
        if (header(at)->size >= area) {
            takeFree(previous, at, area);
            return block.start + at + sizeof(BlockHeader);
        }
    }
    if (h.end - h.top < area) return nullptr;
    std::uint32_t at = h.top;
    header(at)->size = area;
    header(at)->next = noBlock;
    h.top += area;
    return block.start + at + sizeof(BlockHeader);
}

void heapFree(void* p) {
    if (!p) return;
    HeapState& h = *block.heap;
    std::uint32_t at = offsetOf(p) - std::uint32_t(sizeof(BlockHeader));
    BlockHeader* b = header(at);
    std::uint32_t previous = noBlock, following = h.freeList;
    while (following != noBlock && following < at) {
        previous = following;
        following = header(following)->next;
    }
    b->next = following;
    if (following != noBlock && at + b->size == following) {
        b->size += header(following)->size;
        b->next = header(following)->next;
    }
    if (previous == noBlock) {
        h.freeList = at;
    } else if (previous + header(previous)->size == at) {
        header(previous)->size += b->size;
        header(previous)->next = b->next;
    } else {
        header(previous)->next = at;
    }
    lowerTop();
}

std::uint32_t heapMaxAvail() {
    const HeapState& h = *block.heap;
    std::uint32_t largest = h.end - h.top;
    for (std::uint32_t at = h.freeList; at != noBlock; at = header(at)->next)
        if (header(at)->size > largest) largest = header(at)->size;
    return usable(largest);
}

std::uint32_t heapMemAvail() {
    const HeapState& h = *block.heap;
    std::uint32_t total = usable(h.end - h.top);
    for (std::uint32_t at = h.freeList; at != noBlock; at = header(at)->next) total += usable(header(at)->size);
    return total;
}

std::uint8_t* heapOrigin() { return block.start + block.heap->origin; }
std::uint8_t* heapTop() { return block.start + block.heap->top; }

void discardPages(void* start, std::uint32_t bytes) {
    auto pageBytes = std::uintptr_t(sysconf(_SC_PAGESIZE));
    auto first = (reinterpret_cast<std::uintptr_t>(start) + pageBytes - 1) / pageBytes * pageBytes;
    auto last = (reinterpret_cast<std::uintptr_t>(start) + bytes) / pageBytes * pageBytes;
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

bool preparePages(void* start, std::uint32_t bytes) {
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23;   // Linux 5.14; older kernels refuse it and fault as before
#endif
    auto pageBytes = std::uintptr_t(sysconf(_SC_PAGESIZE));
    auto first = reinterpret_cast<std::uintptr_t>(start) / pageBytes * pageBytes;
    auto last = reinterpret_cast<std::uintptr_t>(start) + bytes;
    if (last <= first) return true;
    return madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE) == 0 ||
           errno == EINVAL;
}

std::uint16_t memoryBlockParagraphs() { return block.paragraphs; }

DosError resizeMemoryBlock(std::uint16_t paragraphs) {
    bool grows = paragraphs > block.paragraphs;
    if (block.failNextResize || (grows && block.failNextGrow)) {
        block.failNextResize = false;
        if (grows) block.failNextGrow = false;
        return DosError::notEnoughMemory;
    }
    if (paragraphs == 0 || std::uint32_t(paragraphs) * 16 > block.bytes) return DosError::notEnoughMemory;
    block.paragraphs = paragraphs;
    return DosError::none;
}

} // namespace platform
