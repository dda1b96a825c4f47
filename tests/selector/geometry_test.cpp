// Where the box stands: the frame columns and rows from the options, the layout and the
// screen's rows.
#include <gtest/gtest.h>

#include <string>

#include "selector/geometry.h"
#include "selector/session.h"
#include "selector_support.h"

namespace {

// One row of the table: the option values that go in, then the frame columns and rows that must
// come out. rowTop is the upper edge of the whole box and rowList the edge just above the entries,
// so the two differ only when a header stands between them.
struct GeometryCase {
    std::string what;
    int left, top, rows;
    bool header, longLayout;
    int colLeft, colRight, rowTop, rowList, rowBottom;
};

TEST(Geometry, FromTheOptions) {
    startSelectorForTests();
    // Without a header rowList equals rowTop, and rowBottom is rowList plus the entry rows plus 1:
    // 6 + 15 + 1 = 22. A header that is shown puts rowList four rows below rowTop, as in 5 and 9.
    const GeometryCase cases[] = {
        {"prompt, short", 5, 6, 15, false, false, 5, 76, 6, 6, 22},
        {"prompt, long", 5, 6, 15, false, true, 5, 59, 6, 6, 22},
        {"start-up defaults", 0, 0, 0, true, true, 13, 67, 5, 9, 18},
        {"left beyond the room", 80, 6, 15, false, false, 9, 80, 6, 6, 22},
        {"left outside 1..80 centres", 81, 6, 15, false, false, 4, 75, 6, 6, 22},
        {"rows outside 1..23 give 8", 5, 6, 24, false, false, 5, 76, 6, 6, 15},
        {"23 rows", 5, 1, 23, false, false, 5, 76, 1, 1, 25},
        {"top row 23 is allowed", 5, 23, 1, false, false, 5, 76, 23, 23, 25},
        {"top row 24 gives 5", 5, 24, 1, false, false, 5, 76, 5, 5, 7},
        {"moved up, no header", 5, 20, 15, false, false, 5, 76, 9, 9, 25},
        {"moved up with its header", 5, 10, 15, true, false, 5, 76, 5, 9, 25},
        {"no room for the header", 5, 20, 15, true, false, 5, 76, 9, 9, 25},
    };
    // Each case sets all four options it depends on, because the options record is shared and
    // would otherwise keep the values of the case before.
    for (const GeometryCase& c : cases) {
        FileSelectorOptions& o = selectorOptions();
        o.preferredLeft = std::int16_t(c.left);
        o.preferredTop = std::int16_t(c.top);
        o.preferredRows = std::int16_t(c.rows);
        o.showHeader = c.header;
        SelectorGeometry g;
        g.longLayout = c.longLayout;
        g.columns = layoutColumns(c.longLayout);
        computeGeometry(g);
        EXPECT_EQ(g.colLeft, c.colLeft) << c.what;
        EXPECT_EQ(g.colRight, c.colRight) << c.what;
        EXPECT_EQ(g.rowTop, c.rowTop) << c.what;
        EXPECT_EQ(g.rowList, c.rowList) << c.what;
        EXPECT_EQ(g.rowBottom, c.rowBottom) << c.what;
        EXPECT_EQ(g.pageRows, g.rowBottom - g.rowList - 1) << c.what;
    }
}

TEST(Geometry, PopUpsStandAtTheBoxUnlessTheyPassColumnEighty) {
    const struct {
        // Column 25 is the last one a pop-up keeps; from 26 on it jumps to 11 instead of moving in
        // by just the excess.
        int colLeft, popUpLeft;
    } cases[] = {{1, 1}, {5, 5}, {25, 25}, {26, 11}, {30, 11}};
    for (const auto& c : cases) {
        SelectorGeometry g;
        g.colLeft = c.colLeft;
        EXPECT_EQ(popUpLeft(g), c.popUpLeft) << "colLeft " << c.colLeft;
    }
}

TEST(Geometry, NoShortColumnsStillShowOne) {
    startSelectorForTests();
    selectorOptions().shortColumns = 0;
    EXPECT_EQ(layoutColumns(false), 1);
    EXPECT_EQ(layoutColumns(true), 1);
}

} // namespace
