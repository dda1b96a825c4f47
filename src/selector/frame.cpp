// The box: cleared areas, the frame with its shadow, and the rule under the header.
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

Junction junctionOf(int frameStyle) {
    return frameStyle >= 0 && frameStyle <= 9 ? junctions[frameStyle % 5] : junctions[0];
}

void drawShadow(const SelectorSession& s) {
    std::uint8_t shadow = screen::shadowAttribute();
    for (int row = s.rowTop + 1; row <= s.rowBottom + 1; ++row)
        screen::putText(s.colRight + 1, row, shadow, "\xDB");
    screen::putText(s.colLeft + 1, s.rowBottom + 1, shadow,
                    screen::fillString(std::uint8_t(s.colRight - s.colLeft), '\xDB'));
}

void drawHeaderRule(const SelectorSession& s, const FileSelectorOptions& o) {
    screen::drawRule(s.colLeft + 1, s.colRight - 1, s.rowList, o.frameFg, o.frameBg, o.frameStyle);
    Junction j = junctionOf(o.frameStyle);
    screen::putTextColored(s.colLeft, s.rowList, o.frameFg, o.frameBg, std::string(1, j.left));
    screen::putTextColored(s.colRight, s.rowList, o.frameFg, o.frameBg, std::string(1, j.right));
}

} // namespace

void drawFrame(const SelectorSession& s) {
    const FileSelectorOptions& o = selectorOptions();
    bool header = hasHeader(s);
    if (header) {
        screen::blankArea(s.colLeft, s.rowTop, s.colRight, s.rowList - 1, o.frameFg, o.frameBg);
        screen::blankArea(s.colLeft, s.rowList, s.colRight, s.rowBottom, o.fileFg, o.listBg);
    } else {
        screen::blankArea(s.colLeft, s.rowTop, s.colRight, s.rowBottom, o.fileFg, o.listBg);
    }
    if (o.frameStyle >= 5 && o.frameStyle <= 9) {
        screen::drawBorder(s.colLeft, s.rowTop, s.colRight, s.rowBottom, o.frameFg, o.frameBg,
                           std::uint16_t(o.frameStyle - 5));
        if (s.colRight < 80 && s.rowBottom < screen::screenRows()) drawShadow(s);
    } else {
        screen::drawBorder(s.colLeft, s.rowTop, s.colRight, s.rowBottom, o.frameFg, o.frameBg,
                           o.frameStyle);
    }
    if (header) drawHeaderRule(s, o);
}
