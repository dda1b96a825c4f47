// The run: the image out to EMS or the swap file, the memory block shrunk to the
// resident part, the child run, the block grown back and the image in again. Between
// the swap-out and the swap-in the image is gone (its pages are given back to the
// kernel), so this routine keeps to the control block and its own stack.
#include <cstring>
#include <string>

#include "platform/dosfs/dos_files.h"
#include "platform/memory/ems.h"
#include "platform/memory/memory.h"
#include "platform/process/exec.h"
#include "platform/process/exit.h"
#include "swapexec/control_block.h"
#include "swapexec/swapexec.h"

namespace {

constexpr std::uint32_t fileChunk = 32768;
constexpr std::uint16_t residentParagraphs = (platform::residentBytes + 15) / 16;

enum : int { growFailed = 255, fileReadFailed = 254, emsMapFailed = 253 };

std::uint32_t nextCount(std::uint32_t left, std::uint32_t chunk) { return left < chunk ? left : chunk; }

enum class Way : bool { out, in };

// One chunk to the file. A copy runs about ten times slower when its source lies a few
// bytes below the page offset it goes to, and the image starts 16 bytes before a page
// boundary while the file's chunks start on one. So the chunk goes through a buffer on
// the stack that starts halfway into a page, far from both. The way in has no such
// trouble.
DosResult<std::uint32_t> writeChunk(std::uint16_t handle, const std::uint8_t* from,
                                    std::uint32_t n) {
    constexpr std::uint32_t halfPage = 2048;
    alignas(4096) std::uint8_t buffer[halfPage + fileChunk];
    std::memcpy(buffer + halfPage, from, n);
    return platform::writeFile(handle, buffer + halfPage, n);
}

// Moves bytesLeft bytes of the image to or from the swap file, from its start, in
// chunks; false at a failed seek, read or write, or one that moved fewer bytes.
bool moveThroughFile(SwapControlBlock& cb, Way way) {
    if (!platform::seekFile(cb.swapHandle, 0, platform::SeekOrigin::start).ok()) return false;
    std::uint8_t* image = platform::imageStart();
    while (cb.bytesLeft != 0) {
        std::uint32_t n = nextCount(cb.bytesLeft, fileChunk);
        DosResult<std::uint32_t> moved = way == Way::out ? writeChunk(cb.swapHandle, image, n)
                                                         : platform::readFile(cb.swapHandle, image, n);
        if (!moved.ok() || moved.value != n) return false;
        image += n;
        cb.bytesLeft -= n;
    }
    return true;
}

// Moves bytesLeft bytes of the image to or from the EMS pages in one move of the
// driver, which leaves the page map as it was; false at the first page that cannot be
// moved.
bool moveThroughEms(SwapControlBlock& cb, Way way) {
    std::uint8_t* image = platform::imageStart();
    std::uint8_t status = way == Way::out
                              ? platform::emsMoveToPages(cb.emsHandle, image, cb.bytesLeft)
                              : platform::emsMoveFromPages(cb.emsHandle, image, cb.bytesLeft);
    if (status != 0) return false;
    cb.bytesLeft = 0;
    return true;
}

bool swapOut(SwapControlBlock& cb, bool toEms) {
    if (toEms) {
        if (!moveThroughEms(cb, Way::out)) return false;
        cb.medium = 1;
        return true;
    }
    if (!moveThroughFile(cb, Way::out)) return false;
    cb.medium = 0;
    // Closing a duplicate commits the file while the handle itself stays open.
    DosResult<std::uint16_t> duplicate = platform::duplicateHandle(cb.swapHandle);
    if (duplicate.ok()) platform::closeFile(duplicate.value);
    return true;
}

// The image must come back: a medium that fails now ends the program at once.
void swapIn(SwapControlBlock& cb) {
    platform::preparePages(platform::imageStart(), cb.bytesLeft);
    if (cb.medium == 1) {
        if (!moveThroughEms(cb, Way::in)) platform::fatalExit(emsMapFailed);
    } else if (!moveThroughFile(cb, Way::in)) {
        platform::fatalExit(fileReadFailed);
    }
}

} // namespace

std::uint16_t runSwapped(std::string_view programPath, std::string_view commandLine) {
    SwapControlBlock& cb = controlBlock();
    const SwapExecState& s = swapExec();
    int stackMarker = 0;
    cb.status = 1;
    cb.pathPtr = farAddress(programPath.data());
    cb.tailPtr = farAddress(commandLine.data());
    cb.callerStack = farAddress(&stackMarker);
    cb.imageBytes = std::uint32_t(s.swapBytes);
    cb.emsHandle = s.emsHandle;
    cb.emsFrame = s.emsFrame;
    cb.swapHandle = s.swapHandle;
    cb.bytesLeft = cb.imageBytes;
    bool toEms = s.emsReserved;
    if (!toEms && !s.fileReserved) return cb.status;
    // From here on only the control block.
    if (!swapOut(cb, toEms)) return cb.status;

    cb.originalParagraphs = platform::memoryBlockParagraphs();
    // A block that does not shrink leaves the image where it is: nothing to bring back.
    if (platform::resizeMemoryBlock(residentParagraphs) != DosError::none) return cb.status;

    // The caller's strings may live in the image: copy them before it goes. With the
    // block shrunk, nothing above the resident part is kept, free heap included.
    prepareExec(cb, programPath, commandLine);
    // The whole line also goes to the child, in its environment, which is not swapped.
    const std::string wholeLine(commandLine);
    platform::discardPages(platform::imageStart(), platform::memoryBytes() - platform::residentBytes);
    cb.status = platform::execProgram(programPathOf(cb), commandTailOf(cb), wholeLine);

    if (platform::resizeMemoryBlock(cb.originalParagraphs) != DosError::none) platform::fatalExit(growFailed);
    cb.bytesLeft = cb.imageBytes;
    swapIn(cb);
    return cb.status;
}
