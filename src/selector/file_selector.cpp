#include "selector/file_selector.h"

#include "platform/dos_files.h"
#include "screen/screenkit.h"
#include "selector/geometry.h"
#include "selector/key_loop.h"
#include "selector/load_directory.h"
#include "selector/options.h"
#include "selector/paths.h"
#include "selector/screen_copy.h"
#include "selector/session.h"

namespace {

void startSession(SelectorSession& s, std::string_view mask) {
    const FileSelectorOptions& o = selectorOptions();
    s.mask = mask;
    s.lowMemory = false;
    s.zoomed = false;
    s.longLayout = o.startLong;
    s.columns = layoutColumns(s.longLayout);
    s.sortKey = o.startSortKey;
    s.ascending = o.startAscending == 1;
}

// Puts the screen (given restoreScreen) and the cursor back and frees what the call held.
String80 finish(SelectorSession& s, std::uint16_t code) {
    if (selectorOptions().restoreScreen) putScreenCopy(s.screenCopy);
    screen::setCursorPosition(s.savedCursor.column, s.savedCursor.row);
    screen::setCursorShape(s.savedCursor.firstLine, s.savedCursor.lastLine);
    freeList(s.list);
    releaseScreenCopy(s.screenCopy);
    s.screenCopy = nullptr;
    return code == selectorChosen ? s.result : String80();
}

} // namespace

String80 FileSelector(std::string_view mask, std::uint16_t& code) {
    SelectorSession s;
    startSession(s, mask);
    s.screenCopy = takeScreenCopy();
    if (!s.screenCopy) {
        code = selectorNoMemory;
        return {};
    }
    s.savedCursor = screen::readCursor();
    screen::cursorHidden();

    auto start = platform::currentDirectory(0);
    if (!start.ok()) return finish(s, code = selectorNoDirectory);
    // Cut to fit, the path would name an ancestor or another directory: refuse instead.
    if (start.value.size() >= std::size_t(String80::capacity))
        return finish(s, code = selectorTooDeep);
    s.startDir = start.value;

    code = selectorChosen;
    splitMask(s);
    computeGeometry(s);
    s.savedRowBottom = s.rowBottom;
    loadDirectory(s);
    if (s.lowMemory) return finish(s, code = selectorNoMemory);

    runKeyLoop(s);
    code = s.code;
    return finish(s, code);
}
