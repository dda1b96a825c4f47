/*
 * Runs one selection from start to end: it copies the screen, saves the cursor, checks the current
 * directory, loads the first listing and hands over to the key loop. Once the screen copy exists,
 * each way out goes through finish, which puts the cursor back and releases the list and the copy.
 */
#include "selector/file_selector.h"

#include "platform/dos_files.h"
#include "platform/mouse.h"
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
    s.page.mask = mask;
    s.page.lowMemory = false;
    s.geometry.zoomed = false;
    s.geometry.longLayout = o.startLong;
    // Derived from longLayout, so the layout has to be set first.
    s.geometry.columns = layoutColumns(s.geometry.longLayout);
    s.page.sortKey = o.startSortKey;
    s.page.ascending = o.startAscending == 1;
}

// Puts the screen (given restoreScreen) and the cursor back and frees what the call held.
String80 finish(SelectorSession& s, std::uint16_t code) {
    if (selectorOptions().restoreScreen) putScreenCopy(s.screenCopy);
    screen::setCursorPosition(s.savedCursor.column, s.savedCursor.row);
    screen::setCursorShape(s.savedCursor.firstLine, s.savedCursor.lastLine);
    screen::keepInView(0, 0, 0);
    platform::mouseTracking(false);
    freeList(s.page.list);
    releaseScreenCopy(s.screenCopy);
    s.screenCopy = nullptr;
    // After a refused name the result still holds the typed text, so it is handed out only with
    // selectorChosen.
    return code == selectorChosen ? s.result.name : String80();
}

} // namespace

String80 FileSelector(std::string_view mask, std::uint16_t& code) {
    SelectorSession s;
    startSession(s, mask);
    s.screenCopy = takeScreenCopy();
    // Nothing has been changed yet, so this exit needs no finish.
    if (!s.screenCopy) {
        code = selectorNoMemory;
        return {};
    }
    s.savedCursor = screen::readCursor();
    screen::cursorHidden();
    platform::mouseTracking(true);

    auto start = platform::currentDirectory(0);
    // The assignment sets the caller's code and passes the same value to finish.
    if (!start.ok()) return finish(s, code = selectorNoDirectory);
    if (!fitsAsDirectory(start.value)) return finish(s, code = selectorTooDeep);
    s.page.startDir = start.value;

    code = selectorChosen;
    splitMask(s.page);
    computeGeometry(s.geometry);
    s.geometry.savedRowBottom = s.geometry.rowBottom;
    loadDirectory(s.geometry, s.page);
    if (s.page.lowMemory) return finish(s, code = selectorNoMemory);

    runKeyLoop(s);
    code = s.result.code;
    return finish(s, code);
}
