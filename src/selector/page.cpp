// The list page: entries in their cells, the highlight, and the moves over the page.
#include "screen/screenkit.h"
#include "selector/drawing.h"
#include "selector/geometry.h"
#include "selector/options.h"
#include "selector/session.h"

namespace {

// One walk to the entry; a directory takes dirFg unless it is the highlight.
void putEntry(const SelectorSession& s, int n, bool highlighted) {
    if (n < s.firstShown || n > s.lastShown || n < 1 || n > s.list.count) return;
    const FileSelectorOptions& o = selectorOptions();
    const FileEntry* e = entryAt(s.list, s.ascending, n);
    std::uint8_t foreground = highlighted ? o.cursorFg : isDirectory(e->attr) ? o.dirFg : o.fileFg;
    std::uint8_t background = highlighted ? o.cursorBg : o.listBg;
    int offset = n - s.firstShown;
    int row = s.rowList + 1 + offset / s.columns;
    int column = s.colLeft + 1 + (offset % s.columns) * 14;
    screen::putTextColored(column, row, foreground, background,
                           " " + entryText(*e, s.longLayout) + " ");
}

} // namespace

void drawEntry(const SelectorSession& s, int n) { putEntry(s, n, false); }

void drawCursorEntry(const SelectorSession& s, int n) { putEntry(s, n, true); }

void drawPage(const SelectorSession& s) {
    const FileSelectorOptions& o = selectorOptions();
    if (s.columns > 1 && s.lastShown == s.list.count)
        screen::blankArea(s.colLeft + 1, s.rowBottom - 1, s.colRight - 1, s.rowBottom - 1, o.fileFg,
                          o.listBg);
    for (int n = s.firstShown; n <= s.lastShown && n <= s.list.count; ++n)
        if (n != s.current) drawEntry(s, n);
    drawCursorEntry(s, s.current);
}

void showFirstPage(SelectorSession& s) {
    s.firstShown = 1;
    pageFromFirst(s);
    s.current = 1;
    drawPage(s);
}

void moveHighlight(SelectorSession& s, int n) {
    drawEntry(s, s.current);
    s.current = n;
    drawCursorEntry(s, s.current);
}

void scrollDownRow(SelectorSession& s) {
    s.firstShown += s.columns;
    pageFromFirst(s);
    drawPage(s);
}

void scrollUpRow(SelectorSession& s) {
    s.firstShown -= s.columns;
    pageFromFirst(s);
    drawPage(s);
}
