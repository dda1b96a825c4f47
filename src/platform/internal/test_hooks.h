// Seams for the tests, benchmarks and fuzz targets: ways to make the emulated DOS
// services fail on purpose, and read-outs of state the program itself never asks for.
// The program does not call any of these.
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

// ---- mouse, console and screen ---------------------------------------------------------
// The mouse switched on without a terminal (reports then come through feedInput).
void mouseEnableForTests(bool present);
std::uint8_t textAttr();                 // the attribute the console writes with
char32_t cp437ToUnicode(std::uint8_t c); // the picture of a CP437 character

} // namespace platform
