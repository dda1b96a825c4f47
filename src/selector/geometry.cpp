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

int boxWidth(const SelectorSession& s) { return s.longLayout ? 54 : s.columns * 14 + 1; }

int leftColumn(int preferred, int width) {
    if (preferred < 1 || preferred > 80) return (80 - width) / 2;
    return std::min(preferred, 80 - width);
}

} // namespace

void computeGeometry(SelectorSession& s) {
    const FileSelectorOptions& o = selectorOptions();
    int rows = screen::screenRows();
    int width = boxWidth(s);
    s.colLeft = leftColumn(o.preferredLeft, width);
    s.colRight = s.colLeft + width;
    s.pageRows = (o.preferredRows >= 1 && o.preferredRows <= 23) ? o.preferredRows : 8;
    s.rowTop = (o.preferredTop >= 1 && o.preferredTop <= rows - 2) ? o.preferredTop : 5;
    bool header = o.showHeader && s.rowTop + 4 < rows - 2;
    s.rowList = header ? s.rowTop + 4 : s.rowTop;
    s.rowBottom = s.rowList + s.pageRows + 1;
    if (s.rowBottom > rows) {
        s.rowBottom = rows;
        s.rowList = rows - s.pageRows - 1;
        s.rowTop = header ? s.rowList - 4 : s.rowList;
    }
}

bool inFirstRow(const SelectorSession& s) { return s.current <= s.columns; }
bool inLastRow(const SelectorSession& s) { return s.current + s.columns > s.list.count; }
bool atRowStart(const SelectorSession& s) { return s.columns == 1 || s.current % s.columns == 1; }
bool atRowEnd(const SelectorSession& s) { return s.current % s.columns == 0; }

int rowStartOf(const SelectorSession& s, int n) { return n - ((n - 1) % s.columns); }
int pageSize(const SelectorSession& s) { return s.pageRows * s.columns; }

void pageFromFirst(SelectorSession& s) {
    s.lastShown = std::min(s.firstShown + pageSize(s) - 1, int(s.list.count));
}

void lastPage(SelectorSession& s) {
    s.lastShown = s.list.count;
    s.firstShown = rowStartOf(s, s.list.count) - (s.pageRows - 1) * s.columns;
}

bool hasHeader(const SelectorSession& s) { return s.rowList != s.rowTop; }

int popUpLeft(const SelectorSession& s) { return s.colLeft + 55 <= 80 ? s.colLeft : 11; }
