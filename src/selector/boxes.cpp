#include "selector/boxes.h"

#include <string>

#include "screen/line_editor.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "screen/screenkit.h"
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
bool editInBox(const SelectorSession& s, std::string_view title, std::string& text) {
    std::uint16_t* copy = takeScreenCopy();
    if (!copy) return false;
    int b = drawNameBox(s, title);
    editField(b + 1, s.rowTop + 1, editWidth, text);
    putScreenCopy(copy);
    releaseScreenCopy(copy);
    return lastEditKey != escKey;
}

bool holdsSeparatorOrColon(std::string_view text) {
    return platform::containsSeparator(text) || text.find(':') != std::string_view::npos;
}

void listMask(SelectorSession& s, std::string_view mask) {
    s.mask = mask;
    splitMask(s);
    loadDirectory(s);
}

void chooseInDir(SelectorSession& s, std::string_view name) {
    String80 full = s.dir;
    full.append(name);
    s.result = full;
    s.code = 0;
    s.loopEnded = true;
}

} // namespace

int drawNameBox(const SelectorSession& s, std::string_view title) {
    const FileSelectorOptions& o = selectorOptions();
    int b = popUpLeft(s);
    screen::drawPanel(b, s.rowTop, b + 54, s.rowTop + 2, o.frameFg, o.frameBg, 2);
    screen::putTextCentered(b, b + 55, s.rowTop, o.keyFg, o.frameBg, title);
    return b;
}

String80 fileNameBox(const SelectorSession& s, std::string_view title, std::string_view initial) {
    std::string text(initial);
    return editInBox(s, title, text) ? String80(text) : String80();
}

bool namesMask(std::string_view text) {
    if (platform::hasWildcards(text)) return true;
    return !text.empty() && platform::isSeparator(text.back());
}

void noFilesBox(SelectorSession& s) {
    while (s.list.count == 0) {
        s.result = fileNameBox(s, "  No files  - enter filename  ", "");
        if (s.result.empty()) {
            s.code = 3;
            s.loopEnded = true;
            return;
        }
        std::string typed = s.result.str();
        if (namesMask(typed)) {
            listMask(s, typed);
        } else if (!holdsSeparatorOrColon(typed)) {
            chooseInDir(s, typed);
            return;
        }
        // A full path or a bare drive takes no step here: the box opens again.
    }
}

void typedName(SelectorSession& s, char first) {
    s.result = fileNameBox(s, "  Enter filename (or Esc)  ", std::string(1, first));
    if (s.result.empty()) return;
    if (s.result.at(s.result.size()) == ':') s.result.append("*.*");
    std::string typed = s.result.str();
    if (namesMask(typed)) {
        listMask(s, typed);
        return;
    }
    if (holdsSeparatorOrColon(typed)) {
        // A name with a directory part is returned exactly as typed.
        s.code = 0;
        s.loopEnded = true;
        return;
    }
    chooseInDir(s, typed);
}

void directoryBox(SelectorSession& s) {
    String80 oldDir = s.dir;
    String80 oldPattern = s.pattern;
    std::string text = s.dir.str() + s.pattern.str();
    if (!editInBox(s, "  Directory of Files  ", text)) return;
    listMask(s, text);
    if (s.list.count != 0) return;
    platform::sound(800);
    platform::delay(200);
    platform::noSound();
    s.dir = oldDir;
    s.pattern = oldPattern;
    loadDirectory(s);
}
