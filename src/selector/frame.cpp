// The box: cleared areas, the frame with its shadow, the rule under the header, and the
// note on its bottom edge.
#include <algorithm>
#include <string>

#include "screen/screenkit.h"
#include "selector/drawing.h"
#include "selector/geometry.h"
#include "selector/options.h"
#include "selector/session.h"

namespace {

struct Junction {
    char left, right;
};

// The characters where the header's rule meets the frame's sides, by frame style 0..4;
// a style of 5..9 is one of 0..4 with a shadow. Styles 0 and 5 have a blank there.
constexpr Junction junctions[] = {
    {' ', ' '}, {'\xC3', '\xB4'}, {'\xCC', '\xB9'}, {'\xC7', '\xB6'}, {'\xC6', '\xB5'},
};

// Style 7 gives 7 % 5 = 2, the same pair as style 2; a style outside 0..9 gets blanks instead of
// an index past the table.
Junction junctionOf(int frameStyle) {
    return frameStyle >= 0 && frameStyle <= 9 ? junctions[frameStyle % 5] : junctions[0];
}

// The shadow starts one cell in from the box's corners. With colLeft 10 and colRight 64 the lower
// strip is 54 cells, columns 11 to 64, and the corner cell in column 65 comes from the loop.
void drawShadow(const SelectorGeometry& g) {
    std::uint8_t shadow = screen::shadowAttribute();
    for (int row = g.rowTop + 1; row <= g.rowBottom + 1; ++row)
        screen::putText(g.colRight + 1, row, shadow, "\xDB");
    screen::putText(g.colLeft + 1, g.rowBottom + 1, shadow,
                    screen::fillString(std::uint8_t(g.colRight - g.colLeft), '\xDB'));
}

// The joints replace cells of the frame's sides, so the border has to be drawn before this.
void drawHeaderRule(const SelectorGeometry& g, const FileSelectorOptions& o) {
    screen::drawRule(g.colLeft + 1, g.colRight - 1, g.rowList, o.frameFg, o.frameBg, o.frameStyle);
    Junction j = junctionOf(o.frameStyle);
    screen::putTextColored(g.colLeft, g.rowList, o.frameFg, o.frameBg, std::string(1, j.left));
    screen::putTextColored(g.colRight, g.rowList, o.frameFg, o.frameBg, std::string(1, j.right));
}

} // namespace

void drawBottomNote(const SelectorGeometry& g, std::string_view note) {
    const FileSelectorOptions& o = selectorOptions();
    // Styles 5..9 draw the same lines as 0..4, so 7 takes the horizontal of 2.
    int style = o.frameStyle >= 5 && o.frameStyle <= 9 ? o.frameStyle - 5 : o.frameStyle;
    int inside = g.colRight - g.colLeft - 1;
    if (inside < 1) return;
    std::string row(std::size_t(inside), screen::frameStyle(std::uint16_t(style)).horizontal);
    std::size_t room = std::size_t(std::max(inside - 2, 0)); // a rule cell either side
    std::string text(note);
    // With 53 cells inside, room is 51: a note of 60 characters keeps its first 48 and gets the
    // dots. With room for 3 or fewer, a note that does not fit is dropped whole.
    if (text.size() > room) text = room > 3 ? text.substr(0, room - 3) + "..." : "";
    // Replacing exactly as many cells as the text has keeps the row's length, so the corners stay
    // untouched.
    row.replace(1, text.size(), text);
    screen::putTextColored(g.colLeft + 1, g.rowBottom, o.frameFg, o.frameBg, row);
}

void drawFrame(const SelectorGeometry& g) {
    const FileSelectorOptions& o = selectorOptions();
    bool header = hasHeader(g);
    if (header) {
        screen::blankArea(g.colLeft, g.rowTop, g.colRight, g.rowList - 1, o.frameFg, o.frameBg);
        screen::blankArea(g.colLeft, g.rowList, g.colRight, g.rowBottom, o.fileFg, o.listBg);
    } else {
        screen::blankArea(g.colLeft, g.rowTop, g.colRight, g.rowBottom, o.fileFg, o.listBg);
    }
    if (o.frameStyle >= 5 && o.frameStyle <= 9) {
        screen::drawBorder(g.colLeft, g.rowTop, g.colRight, g.rowBottom, o.frameFg, o.frameBg,
                           std::uint16_t(o.frameStyle - 5));
        // The shadow needs column colRight + 1 and row rowBottom + 1; a cell in column 81 would
        // land at the start of the next row.
        if (g.colRight < 80 && g.rowBottom < screen::screenRows()) drawShadow(g);
    } else {
        screen::drawBorder(g.colLeft, g.rowTop, g.colRight, g.rowBottom, o.frameFg, o.frameBg,
                           o.frameStyle);
    }
    if (header) drawHeaderRule(g, o);
}
