// Read-outs for the tests and benchmarks of state the program itself never asks for;
// the program does not call any of these. To make a memory service fail on purpose a
// test sets the switches of the room's record (memory_state.h).
#pragma once

#include <cstdint>

namespace platform {

std::uint8_t* heapOrigin(); // the first heap byte: heapTop() of an empty heap
std::uint16_t emsFreePages();
std::uint16_t emsTotalPages();

} // namespace platform
