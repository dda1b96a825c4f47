/*
 * Builds the bytes that bring a terminal from one screen content to another, with TerminalPen
 * carrying what is known of its cursor and rendition from call to call. Output is only appended to
 * a string, so the pen stays true only if the caller sends all of it, in order. For each changed
 * cell renderDifference gets there by bridgeGap or appendMove, sets the rendition with appendSgr
 * and adds the glyph. renderCursor belongs after it, since drawing leaves the terminal's cursor
 * behind the last cell written.
 */
#include "platform/terminal/screen_render.h"

#include <algorithm>

#include "platform/terminal/glyphs.h"
#include "platform/terminal/screen_text.h"
#include "platform/terminal/video.h"

namespace platform {
namespace {

// PC colour order (blue 1, green 2, cyan 3, red 4, magenta 5, brown 6) to ANSI's
// (red 1, green 2, yellow 3, blue 4, magenta 5, cyan 6).
constexpr std::uint8_t ansiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Digits come out lowest first and are then reversed; the do loop makes 0 print as "0". n must not
// be negative.
void appendNumber(std::string& out, int n) {
    char digits[12];
    int len = 0;
    do {
        digits[len++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (len > 0) out += digits[--len];
}

// A count of 1 is the default of these moves and is left out. n must be at least 1, because
// terminals take a count of 0 as 1 too.
void appendCsi(std::string& out, int n, char final) {
    out += "\x1b[";
    if (n != 1) appendNumber(out, n);
    out += final;
}

// Takes 0-based places and sends 1-based ones, dropping parameters that equal the default 1: row
// 0, column 0 is ESC[H, row 4, column 0 is ESC[5H, and row 0, column 4 is ESC[1;5H.
std::string absoluteMove(int row, int column) {
    std::string s = "\x1b[";
    if (row != 0 || column != 0) appendNumber(s, row + 1);
    if (column != 0) {
        s += ';';
        appendNumber(s, column + 1);
    }
    s += 'H';
    return s;
}

// The pen's place must be known, as the counts are differences from it. A carriage return reaches
// column 0 in one byte from anywhere in the row.
std::string relativeMove(int row, int column, const TerminalPen& pen) {
    std::string s;
    if (column == 0 && pen.column != 0) s += '\r';
    else if (column > pen.column) appendCsi(s, column - pen.column, 'C');
    else if (column < pen.column) appendCsi(s, pen.column - column, 'D');
    if (row > pen.row) appendCsi(s, row - pen.row, 'B');
    else if (row < pen.row) appendCsi(s, pen.row - row, 'A');
    return s;
}

void appendParameter(std::string& params, int n) {
    if (!params.empty()) params += ';';
    appendNumber(params, n);
}

const GlyphTable& glyphsOf(const TerminalView& view) {
    return view.glyphs ? *view.glyphs : utf8Glyphs();
}

// Rewriting a few unchanged cells in the current rendition can be shorter than a move.
bool bridgeGap(const std::uint16_t* row, int column, TerminalPen& pen, const TerminalView& view,
               std::string& out) {
    // The gap is collected apart, so a refusal leaves both out and pen untouched. With one-byte
    // glyphs, four cells cost as much as ESC[4C and are rewritten; five cells lose to the four
    // bytes of ESC[5C.
    std::string gap;
    for (int c = pen.column; c < column; ++c) {
        if (!(sgrForAttribute(std::uint8_t(row[c] >> 8), view.colour) == pen.sgr)) return false;
        appendGlyph(gap, glyphsOf(view), std::uint8_t(row[c] & 0xFF));
    }
    std::string move;
    appendCsi(move, column - pen.column, 'C');
    if (gap.size() > move.size()) return false;
    out += gap;
    pen.column = column;
    return true;
}

int cursorStyleOf(const VideoState& v) {
    int cellHeight = v.mode == 7 ? 14 : 8;
    int start = v.cursorStart & 0x1F, end = v.cursorEnd & 0x1F;
    int lines = start <= end ? end - start + 1 : cellHeight;
    return lines * 4 <= cellHeight ? 3 : 1;   // blinking underline, blinking block
}

// The window that keeps one place inside it.
int windowFollowing(int first, int place, int shown, int total) {
    if (shown >= total) return 0;
    if (place < first) first = place;
    if (place >= first + shown) first = place - shown + 1;
    // Keeps the window within the total even if first came from a larger or smaller window before.
    return std::clamp(first, 0, total - shown);
}

} // namespace

SgrState sgrForAttribute(std::uint8_t attr, bool colour) {
    SgrState s;
    s.blink = (attr & 0x80) != 0;
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    if (!colour) {
        // The mask drops blink and intensity, so 0x78 is still reverse and 0x08 still invisible;
        // bold is then withheld from concealed text.
        int kind = attr & 0x77;
        s.conceal = kind == 0x00;
        s.reverse = kind == 0x70;
        s.underline = (attr & 0x07) == 0x01;
        s.bold = (attr & 0x08) != 0 && !s.conceal;
        return s;
    }
    // Blink is already set here and survives this return. Light grey on any other background gets
    // explicit colours: 0x17 gives 37 on 44.
    if (fg == 7 && bg == 0) return s;
    s.foreground = std::uint8_t(fg < 8 ? 30 + ansiOfPc[fg] : 90 + ansiOfPc[fg - 8]);
    s.background = std::uint8_t(40 + ansiOfPc[bg]);
    return s;
}

// Sends only the parameters that differ from the pen. With an unknown rendition it starts with 0,
// a full reset, and compares with the plain state instead. The early return also matters for
// correctness: an empty parameter list would itself mean a reset.
void appendSgr(const SgrState& wanted, TerminalPen& pen, std::string& out) {
    if (pen.sgrKnown && pen.sgr == wanted) return;
    const SgrState plain;
    const SgrState& from = pen.sgrKnown ? pen.sgr : plain;
    std::string params = pen.sgrKnown ? "" : "0";
    if (wanted.foreground != from.foreground) appendParameter(params, wanted.foreground);
    if (wanted.background != from.background) appendParameter(params, wanted.background);
    if (wanted.blink != from.blink) appendParameter(params, wanted.blink ? 5 : 25);
    if (wanted.bold != from.bold) appendParameter(params, wanted.bold ? 1 : 22);
    if (wanted.underline != from.underline) appendParameter(params, wanted.underline ? 4 : 24);
    if (wanted.reverse != from.reverse) appendParameter(params, wanted.reverse ? 7 : 27);
    if (wanted.conceal != from.conceal) appendParameter(params, wanted.conceal ? 8 : 28);
    out += "\x1b[";
    out += params;
    out += 'm';
    pen.sgr = wanted;
    pen.sgrKnown = true;
}

void appendMove(int row, int column, TerminalPen& pen, std::string& out) {
    if (pen.row == row && pen.column == column) return;
    std::string move = absoluteMove(row, column);
    // A relative move needs a known start; after a write in the last column only the absolute one
    // will do.
    if (pen.row >= 0 && pen.column >= 0) {
        std::string relative = relativeMove(row, column, pen);
        if (relative.size() < move.size()) move = relative;
    }
    out += move;
    pen.row = row;
    pen.column = column;
}

// The cursor is applied last, so it wins when both do not fit: with 10 of 25 rows shown from 0,
// newest 20 moves first to 11, then cursor 5 moves it back to 5. The closing call follows first
// itself and so only clamps.
int windowKeeping(int first, int cursor, int newest, int shown, int total) {
    if (newest >= 0) first = windowFollowing(first, newest, shown, total);
    if (cursor >= 0) first = windowFollowing(first, cursor, shown, total);
    return windowFollowing(first, first, shown, total);
}

// The caller must record the new content in `shown` after sending the output, or the next call
// sends the same cells again.
void renderDifference(const std::uint16_t* shown, const std::uint16_t* wanted, int videoRows,
                      const TerminalView& view, TerminalPen& pen, std::string& out) {
    int rows = std::min(videoRows - view.firstRow, view.rows);
    int columns = std::min(screenColumns - view.firstColumn, view.columns);
    for (int r = 0; r < rows; ++r) {
        // Both arrays have rows of 80 cells, but only `wanted` is offset by the window; `shown`
        // starts at the terminal's top left.
        const std::uint16_t* before = shown + r * screenColumns;
        const std::uint16_t* after = wanted + (view.firstRow + r) * screenColumns + view.firstColumn;
        for (int c = 0; c < columns; ++c) {
            if (before[c] == after[c]) continue;
            bool bridged = pen.row == r && pen.column >= 0 && pen.column < c && pen.sgrKnown &&
                           bridgeGap(after, c, pen, view, out);
            if (!bridged) appendMove(r, c, pen, out);
            // Must follow the bridge, which rewrites its cells in the rendition the pen still has.
            appendSgr(sgrForAttribute(std::uint8_t(after[c] >> 8), view.colour), pen, out);
            appendGlyph(out, glyphsOf(view), std::uint8_t(after[c] & 0xFF));
            // At the terminal's last column the cursor waits to wrap: its place is unsure.
            if (++pen.column >= view.columns) pen.row = pen.column = -1;
        }
    }
}

void renderCursor(const VideoState& v, const TerminalView& view, TerminalPen& pen, std::string& out) {
    int row = v.cursorRow - view.firstRow, column = v.cursorColumn - view.firstColumn;
    bool onScreen = v.cursorRow < v.rows && v.cursorColumn < screenColumns && row >= 0 &&
                    column >= 0 && row < view.rows && column < view.columns;
    // Bit 0x20 of the start line hides the cursor. A hidden cursor is not moved, which saves
    // bytes.
    bool visible = onScreen && (v.cursorStart & 0x20) == 0;
    if (!visible) {
        if (pen.cursorVisible != 0) out += "\x1b[?25l";
        pen.cursorVisible = 0;
        return;
    }
    appendMove(row, column, pen, out);
    int style = cursorStyleOf(v);
    if (pen.cursorStyle != style) {
        out += "\x1b[";
        appendNumber(out, style);
        out += " q";
        pen.cursorStyle = style;
    }
    if (pen.cursorVisible != 1) out += "\x1b[?25h";
    pen.cursorVisible = 1;
}

// Places the cursor absolutely, so the result works wherever the cursor is when it is sent. At
// least one row and column must be in view for the clamps to have a valid range.
std::string leaveSequence(const std::uint16_t* shown, const VideoState& v, const TerminalView& view,
                          const TerminalPen& pen, bool belowOutput) {
    int rows = std::min(v.rows - view.firstRow, view.rows);
    std::string out = "\x1b[0m";
    if (pen.cursorStyle >= 0) out += "\x1b[0 q";
    int row = std::clamp(v.cursorRow - view.firstRow, 0, rows - 1);
    int column = std::clamp(v.cursorColumn - view.firstColumn, 0,
                            std::min(screenColumns, view.columns) - 1);
    if (belowOutput) {
        // With text in rows 0 to 9 and the cursor in row 4 this gives max(10, 5) = 10. A full
        // window gives row == rows, which has no place of its own and needs the line feed below.
        row = std::max(rowsHoldingText(shown, rows), row + 1);
        column = 0;
    }
    if (row < rows) {
        out += absoluteMove(row, column);
    } else {
        out += absoluteMove(rows - 1, 0);
        out += "\r\n";   // the terminal scrolls up a line below the last one
    }
    out += "\x1b[?25h";
    return out;
}

} // namespace platform
