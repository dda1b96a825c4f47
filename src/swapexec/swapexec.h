// SwapExec: runs a child program with the program's memory image moved out to
// expanded memory or a hidden swap file, and the memory block shrunk to the resident
// part; brings the image back afterwards and frees its room at program end.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/bounded_string.h"

// The facility's state, in the program's data segment.
struct SwapExecState {
    bool emsAllowed = true;        // EMS may be used
    std::int32_t swapBytes = 0;    // size of the image, set by reserveSwapSpace
    bool emsReserved = false;      // EMS pages are held for the image
    bool fileReserved = false;     // the swap file is created and open
    std::uint16_t emsHandle = 0;
    std::uint16_t emsFrame = 0;    // segment of the page frame; 0 means none
    std::uint16_t swapHandle = 0;
    BoundedString<80> swapFileName; // the caller's name and a NUL
};

SwapExecState& swapExec();

// Start-up hook: keeps the head of the exit chain and puts releaseSwapSpace before it.
void installSwapExec();

// Measures the image (from imageStart() up to lastToSave, normally platform::heapTop())
// and reserves EMS pages for it or creates the swap file. Works once.
bool reserveSwapSpace(const void* lastToSave, std::string_view swapFileName);

// Runs the program with the image swapped out. 0: the child ran; 1: nothing was run;
// anything else: the DOS error of EXEC. The memory is whole again when it returns.
// The caller gives the vectors back before (platform::giveVectorsBack) and takes them
// again after. Ends the program at once with 255, 254 or 253 when the image cannot
// come back.
std::uint16_t runSwapped(std::string_view programPath, std::string_view commandLine);

// Called through the exit chain: frees the EMS pages, or closes and deletes the swap file.
void releaseSwapSpace();

// ---- the rules of the set-up, as pure functions ------------------------------------
std::uint16_t emsPagesFor(std::int32_t bytes);                    // whole 16 KB pages, rounded up
bool swapFileFits(std::int32_t freeBytes, std::int32_t swapBytes);  // strictly greater
// The drive letter the free-space test looks at: the upper-cased first character when
// the first ':' is the second character, otherwise the current drive.
char swapFileDrive(std::string_view name, char currentDrive);
