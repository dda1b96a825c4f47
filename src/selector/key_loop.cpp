/*
 * Turns each key or mouse code into one action on the session until the result says that the loop
 * has ended. runKeyLoop waits for a code, and actOn offers it first to the movement keys, then to
 * the sort keys, then to its own switch. Actions change the page or geometry and redraw at once;
 * only those that finish the call set loopEnded along with a code and name. An action can also
 * leave the list empty, so this is tested after each one.
 */
#include "selector/key_loop.h"

#include <cstdint>

#include "platform/ascii.h"
#include "platform/dosfs/dos_files.h"
#include "screen/screenkit.h"
#include "selector/boxes.h"
#include "selector/drawing.h"
#include "selector/file_selector.h"
#include "selector/geometry.h"
#include "selector/help_panel.h"
#include "selector/key_moves.h"
#include "selector/layout_zoom.h"
#include "selector/load_directory.h"
#include "selector/options.h"
#include "selector/paths.h"
#include "selector/session.h"
#include "selector/sort.h"

namespace {

struct SortChoice {
    std::uint8_t code;
    SortKey key;
};

constexpr SortChoice sortChoices[] = {
    {screen::keyAltD, sortDos},  {screen::keyAltN, sortName}, {screen::keyAltE, sortExt},
    {screen::keyAltS, sortSize}, {screen::keyAltT, sortTime},
};

// True means that the code is a sort key, even if sorting is off or the key is already in force;
// actOn then looks no further.
bool chooseSortKey(const SelectorGeometry& g, SelectorPage& p, std::uint8_t code) {
    for (const SortChoice& choice : sortChoices) {
        if (choice.code != code) continue;
        if (selectorOptions().allowSorting && choice.key != p.sortKey) {
            p.sortKey = choice.key;
            resortAndShow(g, p);
        }
        return true;
    }
    return false;
}

// The list is not sorted again: entryAt takes the direction as a parameter, so the same list is
// read the other way round. The highlight returns to entry 1 of the new order.
void flipOrder(const SelectorGeometry& g, SelectorPage& p) {
    p.ascending = !p.ascending;
    p.firstShown = 1;
    p.current = 1;
    pageFromFirst(g, p);
    drawPage(g, p);
}

void backUp(const SelectorGeometry& g, SelectorPage& p) {
    // parentDirectory keeps the separator at the end, so dir still ends with one as names are
    // appended to it directly.
    p.dir = parentDirectory(p.dir);
    loadDirectory(g, p);
}

void leave(SelectorResult& r) {
    r.name.clear();
    r.code = selectorEscaped;
    r.loopEnded = true;
}

std::uint8_t upperCode(std::uint8_t code) { return std::uint8_t(platform::asciiUpper(char(code))); }

void actOn(SelectorSession& s, std::uint8_t code) {
    const FileSelectorOptions& o = selectorOptions();
    SelectorGeometry& g = s.geometry;
    SelectorPage& p = s.page;
    if (moveByKey(g, p, code) || chooseSortKey(g, p, code)) return;
    switch (code) {
    case ' ':
        if (o.allowLayoutToggle) toggleLayout(g, p, s.screenCopy);
        return;
    case screen::keyAltZ:
        if (o.allowZoom) toggleZoom(g, p, s.screenCopy);
        return;
    case screen::keyAltO:
        if (o.allowSorting) flipOrder(g, p);
        return;
    case screen::keyF1:
        if (o.allowHelp) helpPanel(g, p);
        return;
    case screen::keyAltB:
        // Never above a root such as C:\.
        if (o.showDirectories && p.dir.size() > 3) backUp(g, p);
        return;
    case screen::keyAltC:
        if (o.showDirectories) directoryBox(g, p);
        return;
    case '\r':
    case screen::keyLeftButton: chooseEntry(g, p, s.result); return;
    case 27:
    case screen::keyRightButton:
        if (o.allowEscape) leave(s.result);
        return;
    default:
        // Codes arrive here in upper case, so a typed a is passed on as A. The switch has already
        // taken the space, which lies just below this range.
        if (code >= '!' && code <= '~' && o.allowTyping) typedName(g, p, s.result, char(code));
        return;
    }
}

} // namespace

void resortAndShow(const SelectorGeometry& g, SelectorPage& p) {
    const FileSelectorOptions& o = selectorOptions();
    screen::blankArea(g.colLeft + 1, g.rowList + 1, g.colRight - 1, g.rowBottom - 1, o.fileFg,
                      o.listBg);
    screen::putTextColored(g.colLeft + 2, g.rowList + 1, std::uint8_t(o.fileFg + 128), o.listBg,
                           "Sorting files");
    // sortKey must hold the new key before the call; the sort reads it from the page.
    sortList(p.list, p.sortKey);
    showFirstPage(g, p);
}

// There are three outcomes: a directory is listed and the loop goes on, a name is returned and the
// loop ends, or a path that is too long is refused with dir and result unchanged.
void chooseEntry(const SelectorGeometry& g, SelectorPage& p, SelectorResult& r) {
    const FileEntry* e = entryAt(p.list, p.ascending, p.current);
    if (!e) return;
    std::string name = entryName(*e);
    // The entry's own path, uncut; the layer is told which of the entries of its DOS
    // name was chosen, so that the path leads to that one.
    std::string path = p.dir.str() + name;
    if (name != "..") platform::rememberEntry(path, e->namesake);
    if (isDirectory(e->attr)) {
        if (name == "..") {
            p.dir = parentDirectory(p.dir);
        } else if (!fitsAsDirectory(path)) {
            return refusalTone(); // not entered
        } else {
            p.dir = withBackslash(path);
        }
        if (!selectorOptions().selectDirectories) return loadDirectory(g, p);
        r.name = withoutBackslash(p.dir);
    } else if (!fitsAsFile(path)) {
        return refusalTone(); // not chosen
    } else {
        r.name = path;
    }
    r.code = selectorChosen;
    r.loopEnded = true;
}

void runKeyLoop(SelectorSession& s) {
    s.result.loopEnded = false;
    // The list may be empty before the first key, and the box may end the loop by itself, so the
    // wait comes only after this test.
    if (s.page.list.count == 0) noFilesBox(s.geometry, s.page, s.result);
    while (!s.result.loopEnded) {
        actOn(s, upperCode(screen::waitInput()));
        if (!s.result.loopEnded && s.page.list.count == 0) noFilesBox(s.geometry, s.page, s.result);
    }
}
