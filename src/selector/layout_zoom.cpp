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
void eraseBox(const SelectorSession& s) { putScreenCopy(s.screenCopy); }

void redrawBox(const SelectorSession& s) {
    drawFrame(s);
    drawHeader(s);
    drawPage(s);
}

void lengthenTo(SelectorSession& s, int bottomRow) {
    s.rowBottom = bottomRow;
    s.pageRows = s.rowBottom - s.rowList - 1;
}

// Tries the pages 1, 1 + P, 1 + 2P, ... until one holds current; a page that runs past
// the end is moved back by whole rows so that it ends with the last entry's row.
void pageHoldingCurrent(SelectorSession& s) {
    int page = pageSize(s);
    int count = s.list.count;
    for (s.firstShown = 1;; s.firstShown += page) {
        if (s.firstShown + page - 1 > count) {
            lastPage(s);
            s.firstShown = std::max(s.firstShown, 1);
            return;
        }
        pageFromFirst(s);
        if (s.current <= s.lastShown) return;
    }
}

} // namespace

void toggleLayout(SelectorSession& s) {
    s.longLayout = !s.longLayout;
    s.columns = layoutColumns(s.longLayout);
    eraseBox(s);
    computeGeometry(s);
    if (s.zoomed) lengthenTo(s, selectorOptions().zoomBottomRow);
    pageHoldingCurrent(s);
    redrawBox(s);
}

void toggleZoom(SelectorSession& s) {
    int zoomBottom = selectorOptions().zoomBottomRow;
    bool fits = zoomBottom > s.rowBottom && zoomBottom <= screen::screenRows();
    if (!s.zoomed && !fits) return;
    eraseBox(s);
    s.zoomed = !s.zoomed;
    lengthenTo(s, s.zoomed ? zoomBottom : s.savedRowBottom);
    pageFromFirst(s);
    // Only a shorter page can leave the highlight below it.
    if (s.current > s.lastShown) s.current = s.lastShown;
    redrawBox(s);
}
