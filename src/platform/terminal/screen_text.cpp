/*
 * Finds where text ends, in a row and on a screen, by scanning back from the far end over cells
 * that isBlank accepts; rowAsText then turns what remains into glyphs.
 */
#include "platform/terminal/screen_text.h"

#include "platform/terminal/glyphs.h"
#include "platform/terminal/video.h"

namespace platform {
namespace {

// Only the character byte counts, so a space on a coloured background is blank too.
bool isBlank(std::uint16_t cell) {
    std::uint8_t c = std::uint8_t(cell & 0xFF);
    return c == 0x00 || c == 0x20 || c == 0xFF;
}

} // namespace

bool rowHoldsText(const std::uint16_t* row) {
    for (int c = 0; c < screenColumns; ++c)
        if (!isBlank(row[c])) return true;
    return false;
}

int rowsHoldingText(const std::uint16_t* cells, int rows) {
    for (int r = rows; r > 0; --r)
        if (rowHoldsText(cells + (r - 1) * screenColumns)) return r;
    return 0;
}

std::string rowAsText(const std::uint16_t* row, const GlyphTable& glyphs) {
    int end = screenColumns;
    while (end > 0 && isBlank(row[end - 1])) --end;
    std::string line;
    for (int c = 0; c < end; ++c) appendGlyph(line, glyphs, std::uint8_t(row[c] & 0xFF));
    return line;
}

} // namespace platform
