// Copies of the whole text screen in the program's heap, for the selector and its
// pop-up windows.
#pragma once

#include <cstdint>

// Tests for room first; nullptr (nothing allocated) when the largest free block cannot
// hold screen rows x 80 cells.
std::uint16_t* takeScreenCopy();
void putScreenCopy(const std::uint16_t* copy);
void releaseScreenCopy(std::uint16_t* copy);
