// The header area above the list (compact or full), or the path line on the top edge.
#include <algorithm>

#include "screen/screenkit.h"
#include "selector/drawing.h"
#include "selector/geometry.h"
#include "selector/options.h"
#include "selector/session.h"

namespace {

constexpr const char* enterKey = "\x11\xD9";

void frameText(int column, int row, std::string_view text) {
    const FileSelectorOptions& o = selectorOptions();
    screen::putTextColored(column, row, o.frameFg, o.frameBg, text);
}

void keyText(int column, int row, std::string_view text) {
    const FileSelectorOptions& o = selectorOptions();
    screen::putTextColored(column, row, o.keyFg, o.frameBg, text);
}

// count includes the subdirectories: 12 entries with 4 plain directories show as 8 files.
std::string fileCount(const SelectorPage& p) {
    return screen::longText(int(p.list.count) - int(p.list.dirCount));
}

// Without a header the text lies over the frame's top edge, so the frame has to be drawn first.
void drawPathLine(const SelectorGeometry& g, const SelectorPage& p) {
    int row = hasHeader(g) ? g.rowTop + 2 : g.rowTop;
    frameText(g.colLeft + 2, row, pathLineText(g, p));
}

// Writes over its rows without clearing them; drawFrame is what blanks this area.
void drawCompactHeader(const SelectorGeometry& g, const SelectorPage& p) {
    drawPathLine(g, p);
    keyText(g.colLeft + 2, g.rowTop + 1, enterKey);
    frameText(g.colLeft + 5, g.rowTop + 1, "Select");
    frameText(g.colLeft + 2, g.rowTop + 3, "Files: ");
    frameText(g.colLeft + 9, g.rowTop + 3, fileCount(p));
}

void drawFullHeader(const SelectorGeometry& g, const SelectorPage& p) {
    const FileSelectorOptions& o = selectorOptions();
    // Clears the rows inside the frame's sides, so that a shorter path or number leaves no tail of
    // the one before.
    screen::blankArea(g.colLeft + 1, g.rowTop + 1, g.colRight - 1, g.rowList - 1, o.frameFg,
                      o.frameBg);
    frameText(g.colLeft + 2, g.rowTop + 3, "Matching files: ");
    frameText(g.colLeft + 18, g.rowTop + 3, fileCount(p));
    std::string total = "Total bytes: " + screen::longText(p.list.totalBytes);
    // Right-aligned to end at colRight - 2: with colRight 64, a text of 20 characters takes
    // columns 43 to 62.
    frameText(g.colRight - 2 - int(total.size()) + 1, g.rowTop + 3, total);
    if (o.allowHelp) {
        keyText(g.colLeft + 2, g.rowTop + 1, "F1");
        frameText(g.colLeft + 5, g.rowTop + 1, "Help");
    }
    // With colLeft 13 and colRight 67 the key stands at column 33 and its word at 36, across the
    // middle of the box.
    int h = g.colLeft - 1 + (g.colRight - g.colLeft) / 2 - 6;
    keyText(h, g.rowTop + 1, enterKey);
    frameText(h + 3, g.rowTop + 1, "Select");
    if (o.allowLayoutToggle) {
        keyText(g.colRight - 13, g.rowTop + 1, "Space");
        frameText(g.colRight - 7, g.rowTop + 1, "Toggle");
    }
    drawPathLine(g, p);
}

} // namespace

// With a header and a width of 54, up to 52 characters show whole; a line of 70 becomes the mark
// and its last 50.
std::string pathLineText(const SelectorGeometry& g, const SelectorPage& p) {
    String80 line = p.dir;
    line.append(p.pattern.view());
    std::string text = line.str();
    int width = g.colRight - g.colLeft;
    if (int(text.size()) <= width - 2) return text;
    // Too long for the box: a "\x11" and the tail. On the top edge the tail is one
    // character longer than on the header's own row.
    int tail = hasHeader(g) ? width - 4 : width - 3;
    // The inner limit keeps a negative tail from turning into a huge unsigned count, and the outer
    // one keeps the substr start from passing below 0.
    std::size_t keep = std::min(std::size_t(std::max(tail, 0)), text.size());
    return "\x11" + text.substr(text.size() - keep);
}

// One or two short columns make the box at most 29 wide, where the full header's file count and
// byte total would overlap.
void drawHeader(const SelectorGeometry& g, const SelectorPage& p) {
    if (!hasHeader(g))
        drawPathLine(g, p);
    else if (!g.longLayout && g.columns < 3)
        drawCompactHeader(g, p);
    else
        drawFullHeader(g, p);
}
