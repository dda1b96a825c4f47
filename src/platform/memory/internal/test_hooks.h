// Seams for the tests and benchmarks: ways to make the emulated memory services fail on
// purpose, and read-outs of state the program itself never asks for. The program does
// not call any of these.
#pragma once

#include <cstdint>

namespace platform {

// ---- memory ----------------------------------------------------------------------------
// The next resize, or the next one that grows the block, fails with notEnoughMemory, as
// DOS did when another program had taken the memory above.
void failNextResizeForTests();
void failNextGrowForTests();
std::uint8_t* heapOrigin(); // the first heap byte: heapTop() of an empty heap

// ---- expanded memory -------------------------------------------------------------------
// Function 41h reports no page frame (segment 0), or the next mapsBeforeFailure mappings
// succeed and every later one fails (-1: never fail).
void emsFailPageFrameForTests(bool fail);
void emsFailMapsForTests(int mapsBeforeFailure);
std::uint16_t emsFreePages();
std::uint16_t emsTotalPages();

} // namespace platform
