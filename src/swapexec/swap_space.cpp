// The facility's state, its start-up hook, the set-up that reserves room for the
// image, and the release at program end.
#include <cstring>

#include "platform/ascii.h"
#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/own_files.h"
#include "platform/memory/ems.h"
#include "platform/memory/memory.h"
#include "platform/process/exit.h"
#include "swapexec/control_block.h"
#include "swapexec/swapexec.h"

namespace {

constexpr std::uint16_t noHandle = 0xFFFF;

platform::ExitProcedure savedExitProc = nullptr;
bool installed = false;

// The EMS driver is there when its device opens.
bool emsPresent() {
    DosResult<std::uint16_t> device =
        platform::openFile(controlBlock().deviceName, platform::OpenMode::readWrite);
    if (!device.ok()) return false;
    platform::closeFile(device.value);
    return true;
}

// EMS pages for the image; true when they are held and a page frame exists.
bool reserveEms(SwapExecState& s) {
    std::uint16_t handle = noHandle;
    if (platform::emsAllocatePages(emsPagesFor(s.swapBytes), handle) != 0) handle = noHandle;
    if (handle == noHandle) return false;
    s.emsHandle = handle;
    s.emsReserved = true;
    std::uint16_t frame = 0;
    if (platform::emsGetPageFrame(frame) != 0) frame = 0;
    s.emsFrame = frame;
    if (frame != 0) return true;
    platform::emsReleaseHandle(handle);
    s.emsReserved = false;
    return false;
}

std::string_view nameText(const SwapExecState& s) {
    std::string_view stored = s.swapFileName.view();
    return stored.substr(0, stored.find('\0'));
}

bool reserveFile(SwapExecState& s, std::string_view name) {
    s.swapFileName = name;
    s.swapFileName.append('\0');
    std::string_view text = nameText(s);
    char drive = swapFileDrive(text, platform::currentDrive());
    if (!swapFileFits(platform::diskFree(drive - 64), s.swapBytes)) return false;
    // The file is ours alone and held while the job runs; a leftover of a killed job is
    // replaced, a file that a running job holds or any link is left alone.
    DosResult<std::uint16_t> file =
        platform::createOwnFile(text, platform::attrHidden | platform::attrSystem);
    if (!file.ok()) return false;
    s.swapHandle = file.value;
    s.fileReserved = true;
    return true;
}

} // namespace

SwapExecState& swapExec() {
    static SwapExecState* state = platform::placeInDataSegment<SwapExecState>();
    return *state;
}

void installSwapExec() {
    if (installed) return;
    installed = true;
    swapExec();
    initControlBlock();
    savedExitProc = platform::exitProc();
    platform::exitProc() = releaseSwapSpace;
}

std::uint16_t emsPagesFor(std::int32_t bytes) {
    return std::uint16_t((std::int64_t(bytes) + platform::emsPageBytes - 1) /
                         platform::emsPageBytes);
}

bool swapFileFits(std::int32_t freeBytes, std::int32_t swapBytes) { return freeBytes > swapBytes; }

char swapFileDrive(std::string_view name, char currentDrive) {
    std::size_t colon = name.find(':');
    if (colon != 1) return currentDrive;
    return platform::asciiUpper(name[0]);
}

bool reserveSwapSpace(const void* lastToSave, std::string_view swapFileName) {
    String255 name = swapFileName;
    SwapExecState& s = swapExec();
    if (s.emsReserved || s.fileReserved) return false;
    if (controlBlock().deviceName[0] == 0) initControlBlock();
    std::int64_t bytes = static_cast<const std::uint8_t*>(lastToSave) - platform::imageStart();
    s.swapBytes = bytes > INT32_MAX   ? INT32_MAX
                  : bytes < INT32_MIN ? INT32_MIN
                                      : std::int32_t(bytes);
    if (s.swapBytes <= 0) return false;
    if (s.emsAllowed && emsPresent() && reserveEms(s)) return true;
    if (name.empty()) return false;
    return reserveFile(s, name.view());
}

void releaseSwapSpace() {
    platform::exitProc() = savedExitProc;
    installed = false;
    SwapExecState& s = swapExec();
    if (s.emsReserved) {
        platform::emsReleaseHandle(s.emsHandle);
        s.emsReserved = false;
    } else if (s.fileReserved) {
        // Attributes normal and deleted where it was made, whichever directory is current
        // now, while the place still leads to our file; closed.
        platform::removeOwnFile(s.swapHandle);
        s.fileReserved = false;
    }
}
