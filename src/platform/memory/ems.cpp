// Expanded memory over a memfd. The logical pages of every handle are 16 KB slices of
// the memfd; mapping one into a physical page of the frame maps that slice over the
// frame window, so the frame and the pages share their bytes as with a real board. The
// whole memfd is also mapped once, for the moves: a move is a plain copy, and the pages
// of a handle are memory from their allocation to their release.
#include "platform/memory/ems.h"
#include "platform/memory/internal/memory_state.h"
#include "platform/memory/internal/test_hooks.h"
#include "platform/memory/memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {
namespace {

constexpr std::uint32_t defaultKilobytes = 4096;
constexpr std::uint32_t maximumKilobytes = 32768; // the LIM limit of 2048 pages
constexpr std::uint16_t frameSegment = 0xE000;    // where a board's frame usually sat

enum : std::uint8_t {
    ok = 0x00,
    softwareFault = 0x80,
    badHandle = 0x83,
    noMoreHandles = 0x85,
    tooManyPagesInAll = 0x87,
    tooManyPagesFree = 0x88,
    zeroPages = 0x89,
    logicalOutOfRange = 0x8A,
    physicalOutOfRange = 0x8B,
    mapAlreadySaved = 0x8D,
    noSavedMap = 0x8E,
};

EmsState& ems = memoryState().ems;

std::uint32_t configuredKilobytes() {
    const char* text = std::getenv("PAKPOST_EMS");
    if (!text || !*text) return defaultKilobytes;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end || value < 0) return defaultKilobytes;
    return value > long(maximumKilobytes) ? maximumKilobytes : std::uint32_t(value);
}

Handle* handleOf(std::uint16_t handle) {
    if (!ems.enabled || handle == 0 || handle > handleCount || !ems.handles[handle].inUse) return nullptr;
    return &ems.handles[handle];
}

std::uint8_t* windowOf(int physical) { return ems.frame + physical * emsPageBytes; }

// Puts a memfd page over one physical page, or fresh anonymous memory when none.
bool place(int physical, Mapping m) {
    void* at = windowOf(physical);
    void* p;
    if (m.handle == unmapped) {
        p = mmap(at, emsPageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    } else {
        off_t offset = off_t(ems.handles[m.handle].pages[m.logical]) * emsPageBytes;
        p = mmap(at, emsPageBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED | MAP_POPULATE, ems.fd, offset);
    }
    if (p == MAP_FAILED) return false;
    ems.current[std::size_t(physical)] = m;
    return true;
}

std::uint8_t* sliceOf(std::uint16_t page) { return ems.pages + std::size_t(page) * emsPageBytes; }

// The handle's pages back to the free ones; a free page holds nothing, so its memory
// goes back to the system too.
void freeHandle(Handle& h) {
    for (std::uint16_t page : h.pages) {
        ems.pageUsed[page] = false;
        fallocate(ems.fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, off_t(page) * emsPageBytes,
                  emsPageBytes);
    }
    ems.freePages = std::uint16_t(ems.freePages + h.pages.size());
    // Nothing is freed: the release may run in a signal handler (the exit chain).
    h.inUse = false;
    h.mapSaved = false;
    h.pages.clear();
}

} // namespace

void initExpandedMemory() {
    if (ems.ready) return;
    ems.ready = true;
    std::uint32_t pages = configuredKilobytes() / (emsPageBytes / 1024);
    if (pages == 0) return;
    int fd = memfd_create("pakpost-ems", MFD_CLOEXEC);
    if (fd < 0) return;
    std::size_t bytes = std::size_t(pages) * emsPageBytes;
    void* frame = mmap(nullptr, physicalPages * emsPageBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    void* all = ftruncate(fd, off_t(bytes)) == 0
                    ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                    : MAP_FAILED;
    if (frame == MAP_FAILED || all == MAP_FAILED) {
        if (frame != MAP_FAILED) munmap(frame, physicalPages * emsPageBytes);
        close(fd);
        return;
    }
    ems.fd = fd;
    ems.frame = static_cast<std::uint8_t*>(frame);
    ems.pages = static_cast<std::uint8_t*>(all);
    ems.pageUsed.assign(pages, false);
    ems.freePages = std::uint16_t(pages);
    ems.enabled = true;
}

bool emsEnabled() { return ems.enabled; }

std::uint8_t emsGetPageFrame(std::uint16_t& segment) {
    segment = 0;
    if (!ems.enabled || ems.failFrame) return softwareFault;
    segment = frameSegment;
    return ok;
}

std::uint8_t* emsFrameAddress() { return ems.frame; }

std::uint8_t emsAllocatePages(std::uint16_t pages, std::uint16_t& handle) {
    if (!ems.enabled) return softwareFault;
    if (pages == 0) return zeroPages;
    if (pages > ems.pageUsed.size()) return tooManyPagesInAll;
    if (pages > ems.freePages) return tooManyPagesFree;
    std::uint16_t h = 1;
    while (h <= handleCount && ems.handles[h].inUse) ++h;
    if (h > handleCount) return noMoreHandles;
    Handle& record = ems.handles[h];
    record = Handle{};
    record.inUse = true;
    for (std::uint16_t page = 0; record.pages.size() < pages; ++page) {
        if (ems.pageUsed[page]) continue;
        ems.pageUsed[page] = true;
        record.pages.push_back(page);
    }
    ems.freePages = std::uint16_t(ems.freePages - pages);
    // Pages the system has no memory for are not free after all.
    for (std::uint16_t page : record.pages) {
        if (preparePages(sliceOf(page), emsPageBytes)) continue;
        freeHandle(record);
        return tooManyPagesFree;
    }
    handle = h;
    return ok;
}

std::uint8_t emsMapPage(std::uint16_t handle, std::uint8_t physicalPage, std::uint16_t logicalPage) {
    Handle* h = handleOf(handle);
    if (!h) return badHandle;
    if (physicalPage >= physicalPages) return physicalOutOfRange;
    if (logicalPage != unmapped && logicalPage >= h->pages.size()) return logicalOutOfRange;
    if (ems.mapsBeforeFailure == 0) return softwareFault;
    if (ems.mapsBeforeFailure > 0) --ems.mapsBeforeFailure;
    Mapping m = logicalPage == unmapped ? Mapping{} : Mapping{handle, logicalPage};
    return place(physicalPage, m) ? ok : softwareFault;
}

namespace {

enum class Direction : bool { toPages, fromPages };

// Moves bytes between conventional memory and the pages of a handle from its first
// logical page on, one run of pages that lie together in the memfd at a time. A copy
// through the mapping, not pwrite: the kernel's copy into a file is about ten times
// slower when the source sits a few bytes below the page offset it goes to, as the swap
// image does (it starts 16 bytes before a page boundary).
std::uint8_t movePages(std::uint16_t handle, std::uint8_t* memory, std::uint32_t bytes,
                       Direction direction) {
    Handle* h = handleOf(handle);
    if (!h) return badHandle;
    std::size_t pages = (std::size_t(bytes) + emsPageBytes - 1) / emsPageBytes;
    if (pages > h->pages.size()) return logicalOutOfRange;
    for (std::size_t first = 0; first < pages;) {
        std::size_t last = first + 1;
        while (last < pages && h->pages[last] == h->pages[last - 1] + 1)
            ++last;
        // A page that the tests say cannot be mapped is not moved, nor any after it.
        bool fails = false;
        if (ems.mapsBeforeFailure >= 0) {
            std::size_t allowed = std::size_t(ems.mapsBeforeFailure);
            fails = last - first > allowed;
            if (fails) last = first + allowed;
            ems.mapsBeforeFailure -= int(last - first);
        }
        std::size_t offset = first * emsPageBytes;
        std::size_t count = std::min<std::size_t>(bytes - offset, (last - first) * emsPageBytes);
        std::uint8_t* slice = sliceOf(h->pages[first]);
        std::uint8_t* at = memory + offset;
        std::memcpy(direction == Direction::toPages ? slice : at,
                    direction == Direction::toPages ? at : slice, count);
        if (fails) return softwareFault;
        first = last;
    }
    return ok;
}

} // namespace

std::uint8_t emsMoveToPages(std::uint16_t handle, const void* from, std::uint32_t bytes) {
    return movePages(handle, static_cast<std::uint8_t*>(const_cast<void*>(from)), bytes,
                     Direction::toPages);
}

std::uint8_t emsMoveFromPages(std::uint16_t handle, void* to, std::uint32_t bytes) {
    return movePages(handle, static_cast<std::uint8_t*>(to), bytes, Direction::fromPages);
}

std::uint8_t emsReleaseHandle(std::uint16_t handle) {
    Handle* h = handleOf(handle);
    if (!h) return badHandle;
    for (int physical = 0; physical < physicalPages; ++physical)
        if (ems.current[std::size_t(physical)].handle == handle) place(physical, Mapping{});
    freeHandle(*h);
    return ok;
}

std::uint8_t emsSavePageMap(std::uint16_t handle) {
    Handle* h = handleOf(handle);
    if (!h) return badHandle;
    if (h->mapSaved) return mapAlreadySaved;
    h->saved = ems.current;
    h->mapSaved = true;
    return ok;
}

std::uint8_t emsRestorePageMap(std::uint16_t handle) {
    Handle* h = handleOf(handle);
    if (!h) return badHandle;
    if (!h->mapSaved) return noSavedMap;
    h->mapSaved = false;
    std::uint8_t result = ok;
    for (int physical = 0; physical < physicalPages; ++physical) {
        Mapping m = h->saved[std::size_t(physical)];
        // A page of a handle released since the save cannot come back.
        if (m.handle != unmapped && !handleOf(m.handle)) m = Mapping{};
        if (!place(physical, m)) result = softwareFault;
    }
    return result;
}

std::uint16_t emsFreePages() { return ems.enabled ? ems.freePages : 0; }

std::uint16_t emsTotalPages() { return ems.enabled ? std::uint16_t(ems.pageUsed.size()) : 0; }

} // namespace platform
