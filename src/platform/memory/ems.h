// Expanded memory, emulated over a memfd (PAKPOST_EMS kilobytes, default 4096; 0 turns
// it off). The functions answer as the EMS driver's functions 41h to 48h do: status 0
// on success, 0x80 and above on failure (0x83 bad handle, 0x87/0x88 not enough pages,
// 0x8A logical page out of range, 0x8B physical page out of range).
#pragma once

#include <cstdint>

namespace platform {

constexpr std::uint32_t emsPageBytes = 16384;

void initExpandedMemory();                  // called by platformStart
bool emsEnabled();                          // the device EMMXXXX0 exists
std::uint8_t emsGetPageFrame(std::uint16_t& segment);                  // 41h; segment 0 on failure
std::uint8_t* emsFrameAddress();            // the 64 KB window of four physical pages
std::uint8_t emsAllocatePages(std::uint16_t pages, std::uint16_t& handle);   // 43h
std::uint8_t emsMapPage(std::uint16_t handle, std::uint8_t physicalPage, std::uint16_t logicalPage); // 44h
std::uint8_t emsReleaseHandle(std::uint16_t handle);                   // 45h
// 57h, a move of `bytes` bytes between conventional memory and the pages of a handle from
// its logical page 0 on; the page map stays as it is. Each page moved counts as one
// mapping for emsFailMapsForTests; a failed page stops the move there.
std::uint8_t emsMoveToPages(std::uint16_t handle, const void* from, std::uint32_t bytes);
std::uint8_t emsMoveFromPages(std::uint16_t handle, void* to, std::uint32_t bytes);
std::uint8_t emsSavePageMap(std::uint16_t handle);                     // 47h
std::uint8_t emsRestorePageMap(std::uint16_t handle);                  // 48h

} // namespace platform
