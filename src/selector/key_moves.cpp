#include "selector/key_moves.h"

#include <algorithm>

#include "screen/screenkit.h"
#include "selector/drawing.h"
#include "selector/geometry.h"
#include "selector/session.h"

namespace {

int count(const SelectorSession& s) { return s.list.count; }

void down(SelectorSession& s) {
    if (inLastRow(s)) return;
    int n = s.current + s.columns;
    if (n <= s.lastShown) return moveHighlight(s, n);
    s.current = n;
    scrollDownRow(s);
}

void up(SelectorSession& s) {
    if (inFirstRow(s)) return;
    int n = s.current - s.columns;
    if (n >= s.firstShown) return moveHighlight(s, n);
    s.current = n;
    scrollUpRow(s);
}

void right(SelectorSession& s) {
    if (s.current >= count(s)) return;
    int n = s.current + 1;
    if (n <= s.lastShown) return moveHighlight(s, n);
    s.current = n;
    scrollDownRow(s);
}

void left(SelectorSession& s) {
    if (s.current <= 1) return;
    int n = s.current - 1;
    if (n >= s.firstShown) return moveHighlight(s, n);
    s.current = n;
    scrollUpRow(s);
}

void mouseRight(SelectorSession& s) {
    if (s.longLayout || atRowEnd(s) || s.current >= s.lastShown) return;
    moveHighlight(s, s.current + 1);
}

void mouseLeft(SelectorSession& s) {
    if (s.longLayout || atRowStart(s)) return;
    moveHighlight(s, s.current - 1);
}

void toFirst(SelectorSession& s) {
    if (s.firstShown == 1)
        moveHighlight(s, 1);
    else
        showFirstPage(s);
}

void toLast(SelectorSession& s) {
    if (count(s) <= s.lastShown) return moveHighlight(s, count(s));
    lastPage(s);
    s.current = count(s);
    drawPage(s);
}

void home(SelectorSession& s) {
    if (s.longLayout) return toFirst(s);
    if (!atRowStart(s)) moveHighlight(s, rowStartOf(s, s.current));
}

void end(SelectorSession& s) {
    if (s.longLayout) return toLast(s);
    if (atRowEnd(s)) return;
    moveHighlight(s, std::min(s.current + s.columns - s.current % s.columns, s.lastShown));
}

void ctrlHome(SelectorSession& s) {
    if (s.current > 1) toFirst(s);
}

void ctrlEnd(SelectorSession& s) {
    if (s.current < count(s)) toLast(s);
}

void pageUp(SelectorSession& s) {
    if (s.current <= 1) return;
    int page = pageSize(s);
    if (s.firstShown > 1) s.firstShown = std::max(s.firstShown - page, 1);
    pageFromFirst(s);
    s.current = std::max(s.current - page, 1);
    drawPage(s);
}

void pageDown(SelectorSession& s) {
    if (s.current >= count(s)) return;
    if (s.lastShown == count(s)) return moveHighlight(s, s.lastShown);
    int page = pageSize(s);
    s.firstShown += page;
    s.lastShown += page;
    s.current += page;
    if (s.lastShown > count(s)) {
        lastPage(s);
        if (s.current < s.firstShown) {
            while (s.current < s.firstShown)
                s.current += s.columns;
        } else if (s.current > s.lastShown) {
            s.current = s.lastShown;
        }
    }
    drawPage(s);
}

struct MoveKey {
    std::uint8_t code;
    void (*action)(SelectorSession&);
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

bool moveByKey(SelectorSession& s, std::uint8_t code) {
    for (const MoveKey& key : moveKeys) {
        if (key.code != code) continue;
        key.action(s);
        return true;
    }
    return false;
}
