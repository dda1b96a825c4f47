#include "selector/layout_zoom.h"

#include <algorithm>

#include "screen/screenkit.h"
#include "selector/drawing.h"
#include "selector/geometry.h"
#include "selector/options.h"
#include "selector/screen_copy.h"
#include "selector/session.h"

namespace {

// The screen copy taken at the start removes the box.
void eraseBox(const std::uint16_t* screenCopy) { putScreenCopy(screenCopy); }

void redrawBox(const SelectorGeometry& g, const SelectorPage& p) {
    drawFrame(g);
    drawHeader(g, p);
    drawPage(g, p);
}

void lengthenTo(SelectorGeometry& g, int bottomRow) {
    g.rowBottom = bottomRow;
    g.pageRows = g.rowBottom - g.rowList - 1;
}

// Tries the pages 1, 1 + P, 1 + 2P, ... until one holds current; a page that runs past
// the end is moved back by whole rows so that it ends with the last entry's row.
void pageHoldingCurrent(const SelectorGeometry& g, SelectorPage& p) {
    int page = pageSize(g);
    int count = p.list.count;
    for (p.firstShown = 1;; p.firstShown += page) {
        if (p.firstShown + page - 1 > count) {
            lastPage(g, p);
            p.firstShown = std::max(p.firstShown, 1);
            return;
        }
        pageFromFirst(g, p);
        if (p.current <= p.lastShown) return;
    }
}

} // namespace

void toggleLayout(SelectorGeometry& g, SelectorPage& p, const std::uint16_t* screenCopy) {
    g.longLayout = !g.longLayout;
    g.columns = layoutColumns(g.longLayout);
    eraseBox(screenCopy);
    computeGeometry(g);
    if (g.zoomed) lengthenTo(g, selectorOptions().zoomBottomRow);
    pageHoldingCurrent(g, p);
    redrawBox(g, p);
}

void toggleZoom(SelectorGeometry& g, SelectorPage& p, const std::uint16_t* screenCopy) {
    int zoomBottom = selectorOptions().zoomBottomRow;
    bool fits = zoomBottom > g.rowBottom && zoomBottom <= screen::screenRows();
    if (!g.zoomed && !fits) return;
    eraseBox(screenCopy);
    g.zoomed = !g.zoomed;
    lengthenTo(g, g.zoomed ? zoomBottom : g.savedRowBottom);
    pageFromFirst(g, p);
    // Only a shorter page can leave the highlight below it.
    if (p.current > p.lastShown) p.current = p.lastShown;
    redrawBox(g, p);
}
