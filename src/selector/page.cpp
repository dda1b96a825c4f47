// The list page: entries in their cells, the highlight, and the moves over the page.
#include <string>

#include "platform/dos_files.h"
#include "screen/screenkit.h"
#include "selector/drawing.h"
#include "selector/geometry.h"
#include "selector/options.h"
#include "selector/session.h"

namespace {

// Namesakes look alike in the list: while the highlighted entry's host name is not its
// 8.3 name, the frame's bottom edge shows it.
void noteHostName(const SelectorGeometry& g, const SelectorPage& p, const FileEntry& e) {
    std::string name = entryName(e);
    // The entry .. is not looked up; it stands for its own host name and so gets an empty note.
    std::string host = name == ".." ? name : platform::hostNameOfEntry(p.dir.str() + name, e.namesake);
    drawBottomNote(g, host == name ? std::string() : host);
}

// One walk to the entry; a directory takes dirFg unless it is the highlight.
void putEntry(const SelectorGeometry& g, const SelectorPage& p, int n, bool highlighted) {
    // Numbers outside the page or the list draw nothing, so entryAt is asked only for numbers from
    // 1 to count.
    if (n < p.firstShown || n > p.lastShown || n < 1 || n > p.list.count) return;
    const FileSelectorOptions& o = selectorOptions();
    const FileEntry* e = entryAt(p.list, p.ascending, n);
    std::uint8_t foreground = highlighted ? o.cursorFg : isDirectory(e->attr) ? o.dirFg : o.fileFg;
    std::uint8_t background = highlighted ? o.cursorBg : o.listBg;
    // Cells fill row by row, 14 columns apart. With 5 columns and firstShown 6, entry 13 has
    // offset 7: second list row, third cell, at colLeft + 29.
    int offset = n - p.firstShown;
    int row = g.rowList + 1 + offset / g.columns;
    int column = g.colLeft + 1 + (offset % g.columns) * 14;
    std::string text = " " + entryText(*e, g.longLayout) + " ";
    screen::putTextColored(column, row, foreground, background, text);
    if (!highlighted) return;
    screen::keepInView(column, row, int(text.size()));
    noteHostName(g, p, *e);
}

} // namespace

void drawEntry(const SelectorGeometry& g, const SelectorPage& p, int n) {
    putEntry(g, p, n, false);
}

void drawCursorEntry(const SelectorGeometry& g, const SelectorPage& p, int n) {
    putEntry(g, p, n, true);
}

void drawPage(const SelectorGeometry& g, const SelectorPage& p) {
    const FileSelectorOptions& o = selectorOptions();
    // With several columns the last row may be only partly filled, and cells of the page drawn
    // before would remain to the right of the last entry.
    if (g.columns > 1 && p.lastShown == p.list.count)
        screen::blankArea(g.colLeft + 1, g.rowBottom - 1, g.colRight - 1, g.rowBottom - 1, o.fileFg,
                          o.listBg);
    for (int n = p.firstShown; n <= p.lastShown && n <= p.list.count; ++n)
        if (n != p.current) drawEntry(g, p, n);
    // The highlight is left out of the loop and drawn once, as it alone brings its cell into view
    // and sets the bottom note.
    drawCursorEntry(g, p, p.current);
}

void showFirstPage(const SelectorGeometry& g, SelectorPage& p) {
    p.firstShown = 1;
    // pageFromFirst works from firstShown, so that is set before it.
    pageFromFirst(g, p);
    p.current = 1;
    drawPage(g, p);
}

// The old cell is redrawn plain while current still names it. The new number must be on the page,
// since putEntry would skip it otherwise; callers scroll instead in that case.
void moveHighlight(const SelectorGeometry& g, SelectorPage& p, int n) {
    drawEntry(g, p, p.current);
    p.current = n;
    drawCursorEntry(g, p, p.current);
}

// Moves the page by one row of entries but leaves current alone; the caller has already set it to
// an entry that the new page shows.
void scrollDownRow(const SelectorGeometry& g, SelectorPage& p) {
    p.firstShown += g.columns;
    pageFromFirst(g, p);
    drawPage(g, p);
}

void scrollUpRow(const SelectorGeometry& g, SelectorPage& p) {
    p.firstShown -= g.columns;
    pageFromFirst(g, p);
    drawPage(g, p);
}
