// Seams for the tests, benchmarks and fuzz targets: the mouse without a terminal, and
// read-outs of state the program itself never asks for. The program does not call any
// of these.
#pragma once

#include <cstdint>

namespace platform {

// The mouse switched on without a terminal (reports then come through feedInput).
void mouseEnableForTests(bool present);
std::uint8_t textAttr(); // the attribute the console writes with

} // namespace platform
