/*
 * Replaces the list with the contents of dir, which the caller has set beforehand, and redraws the
 * box around it.
 */
#include "selector/load_directory.h"

#include "screen/screenkit.h"
#include "selector/directory_scan.h"
#include "selector/drawing.h"
#include "selector/options.h"
#include "selector/session.h"
#include "selector/sort.h"

void loadDirectory(const SelectorGeometry& g, SelectorPage& p) {
    freeList(p.list);
    drawFrame(g);
    readDirectory(g, p);
    drawHeader(g, p);
    // In DOS order the list is already in reading order.
    if (p.sortKey != sortDos) sortList(p.list, p.sortKey);
    // The page numbers keep their old values here; runKeyLoop sees the empty list and opens the
    // no-files box.
    if (p.list.count == 0) {
        const FileSelectorOptions& o = selectorOptions();
        screen::putTextColored(g.colLeft + 2, g.rowList + 1, o.fileFg, o.listBg, "No files ... ");
        return;
    }
    showFirstPage(g, p);
}
