/*
 * Moves the highlight by looking a code up in a table of actions. Each action works out the number
 * of the new entry and then takes one of two ways: if the entry is on the page, moveHighlight
 * redraws just two cells; if not, the page numbers change and the whole page is drawn. Entry
 * numbers count from 1 in the current order, and firstShown, lastShown and current must agree
 * before anything is drawn.
 */
#include "selector/key_moves.h"

#include <algorithm>

#include "screen/screenkit.h"
#include "selector/drawing.h"
#include "selector/geometry.h"
#include "selector/session.h"

namespace {

int count(const SelectorPage& p) { return p.list.count; }

void down(const SelectorGeometry& g, SelectorPage& p) {
    if (inLastRow(g, p)) return;
    int n = p.current + g.columns;
    if (n <= p.lastShown) return moveHighlight(g, p, n);
    // The scroll draws the highlight at current, so current is set first. moveHighlight above
    // needs the old value still in place to redraw that cell plain.
    p.current = n;
    scrollDownRow(g, p);
}

void up(const SelectorGeometry& g, SelectorPage& p) {
    if (inFirstRow(g, p)) return;
    int n = p.current - g.columns;
    if (n >= p.firstShown) return moveHighlight(g, p, n);
    p.current = n;
    scrollUpRow(g, p);
}

// Runs on from the end of a row to the start of the next and scrolls when the page ends, unlike
// mouseRight, which stays in its row.
void right(const SelectorGeometry& g, SelectorPage& p) {
    if (p.current >= count(p)) return;
    int n = p.current + 1;
    if (n <= p.lastShown) return moveHighlight(g, p, n);
    p.current = n;
    scrollDownRow(g, p);
}

void left(const SelectorGeometry& g, SelectorPage& p) {
    if (p.current <= 1) return;
    int n = p.current - 1;
    if (n >= p.firstShown) return moveHighlight(g, p, n);
    p.current = n;
    scrollUpRow(g, p);
}

void mouseRight(const SelectorGeometry& g, SelectorPage& p) {
    // The long layout has a single column, so sideways mouse movement has nowhere to go there.
    if (g.longLayout || atRowEnd(g, p) || p.current >= p.lastShown) return;
    moveHighlight(g, p, p.current + 1);
}

void mouseLeft(const SelectorGeometry& g, SelectorPage& p) {
    if (g.longLayout || atRowStart(g, p)) return;
    moveHighlight(g, p, p.current - 1);
}

void toFirst(const SelectorGeometry& g, SelectorPage& p) {
    if (p.firstShown == 1)
        moveHighlight(g, p, 1);
    else
        showFirstPage(g, p);
}

void toLast(const SelectorGeometry& g, SelectorPage& p) {
    if (count(p) <= p.lastShown) return moveHighlight(g, p, count(p));
    lastPage(g, p);
    p.current = count(p);
    drawPage(g, p);
}

void home(const SelectorGeometry& g, SelectorPage& p) {
    if (g.longLayout) return toFirst(g, p);
    if (!atRowStart(g, p)) moveHighlight(g, p, rowStartOf(g, p.current));
}

void end(const SelectorGeometry& g, SelectorPage& p) {
    if (g.longLayout) return toLast(g, p);
    if (atRowEnd(g, p)) return;
    // Goes to the last number of the row: with 5 columns, 7 gives 7 + 5 - 2 = 10, or lastShown if
    // the row is shorter. From 10 the sum would give 15, which is why a row's end returns earlier.
    moveHighlight(g, p, std::min(p.current + g.columns - p.current % g.columns, p.lastShown));
}

void ctrlHome(const SelectorGeometry& g, SelectorPage& p) {
    if (p.current > 1) toFirst(g, p);
}

void ctrlEnd(const SelectorGeometry& g, SelectorPage& p) {
    if (p.current < count(p)) toLast(g, p);
}

// Page and highlight move back by the same amount and each stops at 1: with 40 to a page, first 21
// and highlight 43 become 1 and 3.
void pageUp(const SelectorGeometry& g, SelectorPage& p) {
    if (p.current <= 1) return;
    int page = pageSize(g);
    if (p.firstShown > 1) p.firstShown = std::max(p.firstShown - page, 1);
    pageFromFirst(g, p);
    p.current = std::max(p.current - page, 1);
    drawPage(g, p);
}

void pageDown(const SelectorGeometry& g, SelectorPage& p) {
    if (p.current >= count(p)) return;
    // The end is already on the page, so only the highlight moves, to the last entry.
    if (p.lastShown == count(p)) return moveHighlight(g, p, p.lastShown);
    int page = pageSize(g);
    p.firstShown += page;
    p.lastShown += page;
    p.current += page;
    if (p.lastShown > count(p)) {
        // The page ran past the end and is pulled back, so the highlight may now lie outside it.
        // Below firstShown it advances by whole rows, which keeps its column; beyond lastShown it
        // stops there. With 40 to a page, highlight 30 of 52 entries becomes 70 and is brought
        // back.
        lastPage(g, p);
        if (p.current < p.firstShown) {
            while (p.current < p.firstShown)
                p.current += g.columns;
        } else if (p.current > p.lastShown) {
            p.current = p.lastShown;
        }
    }
    drawPage(g, p);
}

struct MoveKey {
    std::uint8_t code;
    void (*action)(const SelectorGeometry&, SelectorPage&);
};

constexpr MoveKey moveKeys[] = {
    {screen::keyDown, down},
    {screen::keyMouseDown, down},
    {screen::keyUp, up},
    {screen::keyMouseUp, up},
    {screen::keyRight, right},
    {screen::keyLeft, left},
    {screen::keyMouseRight, mouseRight},
    {screen::keyMouseLeft, mouseLeft},
    {screen::keyHome, home},
    {screen::keyEnd, end},
    {screen::keyCtrlHome, ctrlHome},
    {screen::keyCtrlEnd, ctrlEnd},
    {screen::keyPgUp, pageUp},
    {screen::keyPgDn, pageDown},
};

} // namespace

bool moveByKey(const SelectorGeometry& g, SelectorPage& p, std::uint8_t code) {
    for (const MoveKey& key : moveKeys) {
        if (key.code != code) continue;
        key.action(g, p);
        // True even if the highlight could not move, so that the caller does not try the code as
        // another key.
        return true;
    }
    return false;
}
