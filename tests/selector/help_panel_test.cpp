/*
 * Draws the help panel and reads it back from video memory. Most tests call drawHelpPanel directly
 * with a geometry and a page filled in by hand, so position, sort key, direction and zoom can be
 * varied without running the selector. The options are the shared ones, set before the call that
 * draws. The last test goes through runSelector instead, to check how the panel takes its keys and
 * gives the screen back.
 */
#include <gtest/gtest.h>

#include <string>

#include "selector/help_panel.h"
#include "selector/session.h"
#include "selector_support.h"

namespace {

class HelpPanel : public ::testing::Test {
  protected:
    void SetUp() override {
        startSelectorForTests();
        video_cells::fillVideo('.', 0x07);
        // The panel takes its upper left corner from these two fields, as long as it fits there.
        g.colLeft = 5;
        g.rowTop = 6;
    }
    SelectorGeometry g;
    // Left as constructed, the page stands for DOS order, ascending, which the first test relies
    // on.
    SelectorPage p;
};

TEST_F(HelpPanel, KeysAndTheOrderInForce) {
    drawHelpPanel(g, p);
    EXPECT_EQ(charAt(5, 6), '\xDA');
    EXPECT_EQ(charAt(59, 19), '\xD9');
    // The panel is 55 columns by 14 rows; column 60 still holding the fill character shows that
    // nothing is drawn to the right of it.
    EXPECT_EQ(charAt(60, 19), '.');
    EXPECT_EQ(textAt(23, 6, 41), " press any key ... ");
    // This is the frame's 0x17 with the top attribute bit set.
    EXPECT_EQ(attrAt(23, 6), 0x97);
    const std::string current = " Current:  DOS in ASCENDING order (not zoomed) ";
    EXPECT_EQ(textAt(9, 19, 9 + int(current.size()) - 1), current);
    EXPECT_EQ(attrAt(9, 19), 0x1E);
    struct Line {
        int row;
        std::string label, text;
    } lines[] = {
        {8, "Alt-D", "sort in native DOS order"},
        {9, "Alt-N", "sort alphabetically by file Name"},
        {10, "Alt-E", "sort alphabetically by file Extension"},
        {11, "Alt-S", "sort by file Size"},
        {12, "Alt-T", "sort by date/Time of file"},
        {13, "Alt-O", "sort in ascending or descending Order"},
        {15, "Alt-Z", "toggle long/short box size"},
        {17, "Alt-C", "change to new drive/directory"},
        {18, "Alt-B", "backup to parent directory"},
    };
    for (const Line& l : lines) {
        EXPECT_EQ(textAt(9, l.row, 13), l.label) << l.row;
        EXPECT_EQ(attrAt(9, l.row), 0x1E) << l.row;
        EXPECT_EQ(textAt(17, l.row, 17 + int(l.text.size()) - 1), l.text) << l.row;
        EXPECT_EQ(attrAt(17, l.row), 0x17) << l.row;
    }
    // Row 14 is a blank line that separates the sort keys from the box size key.
    EXPECT_EQ(textAt(6, 14, 58), std::string(53, ' '));
}

TEST_F(HelpPanel, TheCurrentLineNamesKeyDirectionAndZoom) {
    struct Case {
        SortKey key;
        bool ascending, zoomed;
        std::string line;
    } cases[] = {
        {sortName, false, true, " Current:  NAME in DESCENDING order (Zoomed) "},
        {sortExt, true, false, " Current:  EXT in ASCENDING order (not zoomed) "},
        {sortSize, true, true, " Current:  SIZE in ASCENDING order (Zoomed) "},
        {sortTime, false, false, " Current:  TIME in DESCENDING order (not zoomed) "},
    };
    for (const Case& c : cases) {
        p.sortKey = c.key;
        p.ascending = c.ascending;
        g.zoomed = c.zoomed;
        drawHelpPanel(g, p);
        // The line is centred in the bottom edge, with an odd remainder rounded down: the NAME
        // line has 45 characters, so it starts at 5 + 11 / 2 = 10.
        int start = 5 + (56 - int(c.line.size())) / 2;
        EXPECT_EQ(textAt(start, 19, start + int(c.line.size()) - 1), c.line);
    }
}

TEST_F(HelpPanel, OptionsLeaveLinesOut) {
    selectorOptions().allowSorting = false;
    selectorOptions().allowZoom = false;
    selectorOptions().showDirectories = false;
    drawHelpPanel(g, p);
    EXPECT_EQ(textAt(25, 9, 40), "SORTING DISABLED");
    EXPECT_EQ(attrAt(25, 9), 0x17);
    // Row 9 is not in this list because it holds the message in place of the Alt-N line.
    for (int row : {8, 10, 11, 12, 13, 15, 17, 18})
        EXPECT_EQ(textAt(6, row, 58), std::string(53, ' ')) << row;
}

TEST_F(HelpPanel, MovesInWhenTheBoxStandsRightOrLow) {
    g.colLeft = 30;
    g.rowTop = 15;
    drawHelpPanel(g, p);
    // Column 11; row (25 - 14) div 2 - 1 = 4.
    EXPECT_EQ(charAt(11, 4), '\xDA');
    // At row 15 the 14 rows would end on row 28. Moved up to row 4 they end on 17, and from column
    // 11 the 55 columns end on 65.
    EXPECT_EQ(charAt(65, 17), '\xD9');
}

TEST_F(HelpPanel, F1ShowsItUntilAKeyThatIsThenDropped) {
    DriveD d;
    d.file("a.zip");
    d.file("b.zip");
    usePromptOptions(6);
    video_cells::fillVideo('.', 0x07);
    // "x" closes the panel and does not open the file-name box.
    SelectorRun run = runSelector({keys::f1, "x", keys::right, keys::enter});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.result, "D:\\B.ZIP");
    // The row that held the top edge of the box is all fill again, so the selector has restored
    // the screen after the panel too.
    EXPECT_EQ(textAt(1, 6, 80), std::string(80, '.'));
    selectorOptions().allowHelp = false;
    // F1 must now be ignored altogether: if the panel still opened, it would swallow the right key
    // and Enter would choose A.ZIP.
    run = runSelector({keys::f1, keys::right, keys::enter});
    EXPECT_EQ(run.result, "D:\\B.ZIP");
}

} // namespace
