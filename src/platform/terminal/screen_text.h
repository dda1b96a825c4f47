// What a row of cells says as text: used by the transcript and to find where the
// output ends when the terminal is given back.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct GlyphTable;

// A row holds text when one of its 80 cells has a character other than a blank
// (0, 32 and 255 all show as blanks).
bool rowHoldsText(const std::uint16_t* row);
// The number of rows from the top up to the last one that holds text; 0 when none does.
int rowsHoldingText(const std::uint16_t* cells, int rows);
// The row as one line in the character set of the table, trailing blanks removed, no
// line end.
std::string rowAsText(const std::uint16_t* row, const GlyphTable& glyphs);

} // namespace platform
