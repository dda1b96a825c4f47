#include "selector/boxes.h"

#include <string>

#include "platform/console.h"
#include "platform/dos_files.h"
#include "screen/line_editor.h"
#include "screen/screenkit.h"
#include "selector/file_selector.h"
#include "selector/geometry.h"
#include "selector/load_directory.h"
#include "selector/options.h"
#include "selector/paths.h"
#include "selector/screen_copy.h"
#include "selector/session.h"

namespace {

constexpr int editWidth = 53;
constexpr std::uint8_t escKey = 27;

// Draws the box over a copy of the screen, edits text in it, and puts the copy back.
// False when the edit ended with Esc, or when there is no room for the copy (then
// nothing is shown and text stays as it was).
bool editInBox(const SelectorGeometry& g, std::string_view title, std::string& text) {
    std::uint16_t* copy = takeScreenCopy();
    if (!copy) return false;
    int b = drawNameBox(g, title);
    editField(b + 1, g.rowTop + 1, editWidth, text);
    putScreenCopy(copy);
    releaseScreenCopy(copy);
    return lastEditKey != escKey;
}

bool holdsSeparatorOrColon(std::string_view text) {
    return platform::containsSeparator(text) || text.find(':') != std::string_view::npos;
}

void listMask(const SelectorGeometry& g, SelectorPage& p, std::string_view mask) {
    p.mask = mask;
    splitMask(p);
    loadDirectory(g, p);
}

// A name whose full path would not fit the result is refused with a tone, as the same
// file is in the list: cut, it would name another file.
bool chooseInDir(const SelectorPage& p, SelectorResult& r, std::string_view name) {
    std::string full = p.dir.str() + std::string(name);
    if (!fitsAsFile(full)) {
        refusalTone();
        return false;
    }
    r.name = full;
    r.code = selectorChosen;
    r.loopEnded = true;
    return true;
}

} // namespace

void refusalTone() {
    platform::sound(800);
    platform::delay(200);
    platform::noSound();
}

int drawNameBox(const SelectorGeometry& g, std::string_view title) {
    const FileSelectorOptions& o = selectorOptions();
    int b = popUpLeft(g);
    screen::drawPanel(b, g.rowTop, b + 54, g.rowTop + 2, o.frameFg, o.frameBg, 2);
    screen::putTextCentered(b, b + 55, g.rowTop, o.keyFg, o.frameBg, title);
    return b;
}

String80 fileNameBox(const SelectorGeometry& g, std::string_view title, std::string_view initial) {
    std::string text(initial);
    return editInBox(g, title, text) ? String80(text) : String80();
}

bool namesMask(std::string_view text) {
    if (platform::hasWildcards(text)) return true;
    return !text.empty() && platform::isSeparator(text.back());
}

void noFilesBox(const SelectorGeometry& g, SelectorPage& p, SelectorResult& r) {
    while (p.list.count == 0) {
        r.name = fileNameBox(g, "  No files  - enter filename  ", "");
        if (r.name.empty()) {
            r.code = selectorNoFiles;
            r.loopEnded = true;
            return;
        }
        std::string typed = r.name.str();
        if (namesMask(typed)) {
            listMask(g, p, typed);
        } else if (!holdsSeparatorOrColon(typed)) {
            if (chooseInDir(p, r, typed)) return;
        }
        // A full path or a bare drive takes no step here: the box opens again.
    }
}

void typedName(const SelectorGeometry& g, SelectorPage& p, SelectorResult& r, char first) {
    r.name = fileNameBox(g, "  Enter filename (or Esc)  ", std::string(1, first));
    if (r.name.empty()) return;
    if (r.name.at(r.name.size()) == ':') r.name.append("*.*");
    std::string typed = r.name.str();
    if (namesMask(typed)) {
        listMask(g, p, typed);
        return;
    }
    if (holdsSeparatorOrColon(typed)) {
        // A name with a directory part is returned exactly as typed.
        r.code = selectorChosen;
        r.loopEnded = true;
        return;
    }
    chooseInDir(p, r, typed);
}

void directoryBox(const SelectorGeometry& g, SelectorPage& p) {
    String80 oldDir = p.dir;
    String80 oldPattern = p.pattern;
    // The box holds 80 characters: a pattern that does not fit behind the directory is
    // left out (the directory alone lists every file) rather than cut.
    std::string text = p.dir.str() + p.pattern.str();
    if (text.size() > std::size_t(String80::capacity)) text = p.dir.str();
    if (!editInBox(g, "  Directory of Files  ", text)) return;
    listMask(g, p, text);
    if (p.list.count != 0) return;
    refusalTone();
    p.dir = oldDir;
    p.pattern = oldPattern;
    loadDirectory(g, p);
}
