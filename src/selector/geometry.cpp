/*
 * Places the box on the screen from the options, and does the arithmetic between 1-based entry
 * numbers, rows and pages. computeGeometry needs longLayout and columns set beforehand, and the
 * page functions then rely on columns and pageRows.
 */
#include "selector/geometry.h"

#include <algorithm>

#include "screen/screenkit.h"
#include "selector/options.h"
#include "selector/session.h"

int layoutColumns(bool longLayout) {
    if (longLayout) return 1;
    // No columns at all would leave nothing to divide a page by; one column is shown.
    return std::max<int>(1, selectorOptions().shortColumns);
}

namespace {

// This is colRight - colLeft, so the box covers one column more: three short columns give 43,
// which is 44 cells.
int boxWidth(const SelectorGeometry& g) { return g.longLayout ? 54 : g.columns * 14 + 1; }

// A width of 54 without a valid preference gives column 13; a preference of 40 is pulled back to
// 26, so that the right edge is column 80.
int leftColumn(int preferred, int width) {
    if (preferred < 1 || preferred > 80) return (80 - width) / 2;
    return std::min(preferred, 80 - width);
}

} // namespace

void computeGeometry(SelectorGeometry& g) {
    const FileSelectorOptions& o = selectorOptions();
    int rows = screen::screenRows();
    int width = boxWidth(g);
    g.colLeft = leftColumn(o.preferredLeft, width);
    g.colRight = g.colLeft + width;
    g.pageRows = (o.preferredRows >= 1 && o.preferredRows <= 23) ? o.preferredRows : 8;
    g.rowTop = (o.preferredTop >= 1 && o.preferredTop <= rows - 2) ? o.preferredTop : 5;
    bool header = o.showHeader && g.rowTop + 4 < rows - 2;
    g.rowList = header ? g.rowTop + 4 : g.rowTop;
    g.rowBottom = g.rowList + g.pageRows + 1;
    // With 25 rows, rowList 9 and 18 page rows, the bottom would be 28; it becomes 25, rowList 6
    // and rowTop 2.
    if (g.rowBottom > rows) {
        g.rowBottom = rows;
        g.rowList = rows - g.pageRows - 1;
        g.rowTop = header ? g.rowList - 4 : g.rowList;
    }
}

bool inFirstRow(const SelectorGeometry& g, const SelectorPage& p) { return p.current <= g.columns; }
bool inLastRow(const SelectorGeometry& g, const SelectorPage& p) {
    return p.current + g.columns > p.list.count;
}
bool atRowStart(const SelectorGeometry& g, const SelectorPage& p) {
    // With one column the remainder is 0 for each entry, so that case is tested apart.
    return g.columns == 1 || p.current % g.columns == 1;
}
bool atRowEnd(const SelectorGeometry& g, const SelectorPage& p) {
    return p.current % g.columns == 0;
}

// In 3 columns, entry 8 gives 8 - (7 % 3) = 7.
int rowStartOf(const SelectorGeometry& g, int n) { return n - ((n - 1) % g.columns); }
int pageSize(const SelectorGeometry& g) { return g.pageRows * g.columns; }

void pageFromFirst(const SelectorGeometry& g, SelectorPage& p) {
    p.lastShown = std::min(p.firstShown + pageSize(g) - 1, int(p.list.count));
}

void lastPage(const SelectorGeometry& g, SelectorPage& p) {
    p.lastShown = p.list.count;
    // With 20 entries, 3 columns and 4 rows this is 19 - 9 = 10. A list with fewer rows than the
    // page would give a value below 1.
    p.firstShown = rowStartOf(g, p.list.count) - (g.pageRows - 1) * g.columns;
}

bool hasHeader(const SelectorGeometry& g) { return g.rowList != g.rowTop; }

int popUpLeft(const SelectorGeometry& g) { return g.colLeft + 55 <= 80 ? g.colLeft : 11; }
