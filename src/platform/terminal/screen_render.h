// Turning video memory into terminal output, as a pure function of what the terminal
// shows now and what it should show: only the cells that differ are sent, and a cursor
// move or a colour change only when the terminal's own state needs it.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct VideoState;

// The terminal's graphic rendition, as SGR parameters.
struct SgrState {
    std::uint8_t foreground = 39;   // 39 default, 30..37, 90..97
    std::uint8_t background = 49;   // 49 default, 40..47
    bool blink = false;
    bool bold = false;
    bool underline = false;
    bool reverse = false;
    bool conceal = false;
    friend bool operator==(const SgrState&, const SgrState&) = default;
};

// What the renderer knows of the terminal; -1 where it does not know.
struct TerminalPen {
    int row = -1, column = -1;
    bool sgrKnown = false;
    SgrState sgr;
    int cursorVisible = -1;
    int cursorStyle = -1;       // the DECSCUSR number last sent
};

struct GlyphTable;

// The terminal's rows and columns show the part of video memory that begins at firstRow
// and firstColumn; `shown` (what the terminal shows) is kept by terminal place.
struct TerminalView {
    int rows = 25;              // of the terminal; video rows beyond them are not shown
    int columns = 80;
    bool colour = true;         // false: the monochrome adapter's attributes
    int firstRow = 0, firstColumn = 0;
    const GlyphTable* glyphs = nullptr;   // the terminal's character set; none: UTF-8
};

// The first row (or column) of a window of `shown` out of `total` that keeps the cursor
// inside it, and the newest row written too when both fit (either -1 when there is
// none), moving `first` as little as it can; 0 when everything fits.
int windowKeeping(int first, int cursor, int newest, int shown, int total);

// Colour: the 16 PC colours as ANSI colours, light grey on black as the terminal's own
// colours. Monochrome: the MDA's intense, underline, reverse and invisible attributes.
SgrState sgrForAttribute(std::uint8_t attr, bool colour);

void appendSgr(const SgrState& wanted, TerminalPen& pen, std::string& out);
void appendMove(int row, int column, TerminalPen& pen, std::string& out);

// Appends what turns a terminal showing `shown` into one showing the view's window of
// `wanted`; both are video memory of `videoRows` rows of 80 cells. `shown` is not changed.
void renderDifference(const std::uint16_t* shown, const std::uint16_t* wanted, int videoRows,
                      const TerminalView& view, TerminalPen& pen, std::string& out);

// The cursor's place, visibility and shape (underline or block).
void renderCursor(const VideoState& video, const TerminalView& view, TerminalPen& pen,
                  std::string& out);

// What gives the terminal back: plain rendition, the terminal's own cursor shape, the
// cursor visible; placed on the row below the output (below the last row that holds
// text or below the cursor, whichever is lower) or, for a child, at the cursor.
std::string leaveSequence(const std::uint16_t* shown, const VideoState& video,
                          const TerminalView& view, const TerminalPen& pen, bool belowOutput);

} // namespace platform
