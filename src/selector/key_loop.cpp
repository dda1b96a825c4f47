#include "selector/key_loop.h"

#include <cstdint>

#include "platform/console.h"
#include "platform/dos_files.h"
#include "screen/screenkit.h"
#include "selector/boxes.h"
#include "selector/drawing.h"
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
    std::uint8_t key;
};

constexpr SortChoice sortChoices[] = {
    {screen::keyAltD, sortDos},  {screen::keyAltN, sortName}, {screen::keyAltE, sortExt},
    {screen::keyAltS, sortSize}, {screen::keyAltT, sortTime},
};

bool chooseSortKey(SelectorSession& s, std::uint8_t code) {
    for (const SortChoice& choice : sortChoices) {
        if (choice.code != code) continue;
        if (selectorOptions().allowSorting && choice.key != s.sortKey) {
            s.sortKey = choice.key;
            resortAndShow(s);
        }
        return true;
    }
    return false;
}

void flipOrder(SelectorSession& s) {
    s.ascending = !s.ascending;
    s.firstShown = 1;
    s.current = 1;
    pageFromFirst(s);
    drawPage(s);
}

void backUp(SelectorSession& s) {
    s.dir = parentDirectory(s.dir);
    loadDirectory(s);
}

void leave(SelectorSession& s) {
    s.result.clear();
    s.code = 1;
    s.loopEnded = true;
}

std::uint8_t upperCode(std::uint8_t code) {
    return (code >= 'a' && code <= 'z') ? std::uint8_t(code - 'a' + 'A') : code;
}

void actOn(SelectorSession& s, std::uint8_t code) {
    const FileSelectorOptions& o = selectorOptions();
    if (moveByKey(s, code) || chooseSortKey(s, code)) return;
    switch (code) {
    case ' ':
        if (o.allowLayoutToggle) toggleLayout(s);
        return;
    case screen::keyAltZ:
        if (o.allowZoom) toggleZoom(s);
        return;
    case screen::keyAltO:
        if (o.allowSorting) flipOrder(s);
        return;
    case screen::keyF1:
        if (o.allowHelp) helpPanel(s);
        return;
    case screen::keyAltB:
        // Never above a root such as C:\.
        if (o.showDirectories && s.dir.size() > 3) backUp(s);
        return;
    case screen::keyAltC:
        if (o.showDirectories) directoryBox(s);
        return;
    case '\r':
    case screen::keyLeftButton: chooseEntry(s); return;
    case 27:
    case screen::keyRightButton:
        if (o.allowEscape) leave(s);
        return;
    default:
        if (code >= '!' && code <= '~' && o.allowTyping) typedName(s, char(code));
        return;
    }
}

} // namespace

void resortAndShow(SelectorSession& s) {
    const FileSelectorOptions& o = selectorOptions();
    screen::blankArea(s.colLeft + 1, s.rowList + 1, s.colRight - 1, s.rowBottom - 1, o.fileFg,
                      o.listBg);
    screen::putTextColored(s.colLeft + 2, s.rowList + 1, std::uint8_t(o.fileFg + 128), o.listBg,
                           "Sorting files");
    sortList(s.list, s.sortKey);
    showFirstPage(s);
}

// A directory whose path would not fit the selector's strings is not entered: cut, its
// path would name another directory.
void refuseEntering() {
    platform::sound(800);
    platform::delay(200);
    platform::noSound();
}

void chooseEntry(SelectorSession& s) {
    const FileEntry* e = entryAt(s.list, s.ascending, s.current);
    if (!e) return;
    std::string name = entryName(*e);
    // The entry's own path, uncut; the layer is told which of the entries of its DOS
    // name was chosen, so that the path leads to that one.
    std::string path = s.dir.str() + name;
    if (name != "..") platform::rememberEntry(path, e->namesake);
    if (e->attr & 0x10) {
        if (name == "..") {
            s.dir = parentDirectory(s.dir);
        } else if (path.size() + 1 > std::size_t(String80::capacity)) {
            return refuseEntering();
        } else {
            s.dir = withBackslash(path);
        }
        if (!selectorOptions().selectDirectories) return loadDirectory(s);
        s.result = withoutBackslash(s.dir);
    } else {
        s.result = path;
    }
    s.code = 0;
    s.loopEnded = true;
}

void runKeyLoop(SelectorSession& s) {
    s.loopEnded = false;
    if (s.list.count == 0) noFilesBox(s);
    while (!s.loopEnded) {
        actOn(s, upperCode(screen::waitInput()));
        if (!s.loopEnded && s.list.count == 0) noFilesBox(s);
    }
}
