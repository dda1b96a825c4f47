#include "selector/load_directory.h"

#include "screen/screenkit.h"
#include "selector/directory_scan.h"
#include "selector/drawing.h"
#include "selector/options.h"
#include "selector/session.h"
#include "selector/sort.h"

void loadDirectory(SelectorSession& s) {
    freeList(s.list);
    drawFrame(s);
    readDirectory(s);
    drawHeader(s);
    // In DOS order the list is already in reading order.
    if (s.sortKey != sortDos) sortList(s.list, s.sortKey);
    if (s.list.count == 0) {
        const FileSelectorOptions& o = selectorOptions();
        screen::putTextColored(s.colLeft + 2, s.rowList + 1, o.fileFg, o.listBg, "No files ... ");
        return;
    }
    showFirstPage(s);
}
