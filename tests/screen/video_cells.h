// Reading video memory back cell by cell, for the tests of what is drawn there.
#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal/video.h"

namespace video_cells {

inline std::uint16_t cellAt(int column, int row) {
    return platform::videoMemory()[(row - 1) * 80 + (column - 1)];
}
inline char charAt(int column, int row) { return char(cellAt(column, row) & 0xFF); }
inline std::uint8_t attrAt(int column, int row) { return std::uint8_t(cellAt(column, row) >> 8); }

// The characters of a row from one column to another, both included.
inline std::string textAt(int column, int row, int lastColumn) {
    std::string text;
    for (int c = column; c <= lastColumn; ++c) text += charAt(c, row);
    return text;
}

// Every cell of the whole cell array set to one character and attribute.
inline void fillVideo(char character, std::uint8_t attribute) {
    std::uint16_t cell = std::uint16_t(attribute << 8 | std::uint8_t(character));
    for (std::uint16_t& c : platform::video().cells) c = cell;
}

} // namespace video_cells
