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

std::string fileCount(const SelectorSession& s) {
    return screen::longText(int(s.list.count) - int(s.list.dirCount));
}

void drawPathLine(const SelectorSession& s) {
    int row = hasHeader(s) ? s.rowTop + 2 : s.rowTop;
    frameText(s.colLeft + 2, row, pathLineText(s));
}

void drawCompactHeader(const SelectorSession& s) {
    drawPathLine(s);
    keyText(s.colLeft + 2, s.rowTop + 1, enterKey);
    frameText(s.colLeft + 5, s.rowTop + 1, "Select");
    frameText(s.colLeft + 2, s.rowTop + 3, "Files: ");
    frameText(s.colLeft + 9, s.rowTop + 3, fileCount(s));
}

void drawFullHeader(const SelectorSession& s) {
    const FileSelectorOptions& o = selectorOptions();
    screen::blankArea(s.colLeft + 1, s.rowTop + 1, s.colRight - 1, s.rowList - 1, o.frameFg,
                      o.frameBg);
    frameText(s.colLeft + 2, s.rowTop + 3, "Matching files: ");
    frameText(s.colLeft + 18, s.rowTop + 3, fileCount(s));
    std::string total = "Total bytes: " + screen::longText(s.list.totalBytes);
    frameText(s.colRight - 2 - int(total.size()) + 1, s.rowTop + 3, total);
    if (o.allowHelp) {
        keyText(s.colLeft + 2, s.rowTop + 1, "F1");
        frameText(s.colLeft + 5, s.rowTop + 1, "Help");
    }
    int h = s.colLeft - 1 + (s.colRight - s.colLeft) / 2 - 6;
    keyText(h, s.rowTop + 1, enterKey);
    frameText(h + 3, s.rowTop + 1, "Select");
    if (o.allowLayoutToggle) {
        keyText(s.colRight - 13, s.rowTop + 1, "Space");
        frameText(s.colRight - 7, s.rowTop + 1, "Toggle");
    }
    drawPathLine(s);
}

} // namespace

std::string pathLineText(const SelectorSession& s) {
    String80 line = s.dir;
    line.append(s.pattern.view());
    std::string text = line.str();
    int width = s.colRight - s.colLeft;
    if (int(text.size()) <= width - 2) return text;
    // Too long for the box: a "\x11" and the tail. On the top edge the tail is one
    // character longer than on the header's own row.
    int tail = hasHeader(s) ? width - 4 : width - 3;
    std::size_t keep = std::min(std::size_t(std::max(tail, 0)), text.size());
    return "\x11" + text.substr(text.size() - keep);
}

void drawHeader(const SelectorSession& s) {
    if (!hasHeader(s))
        drawPathLine(s);
    else if (!s.longLayout && s.columns < 3)
        drawCompactHeader(s);
    else
        drawFullHeader(s);
}
