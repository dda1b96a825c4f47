// Where the box stands, and its header: the full header of the start-up options, the
// compact one of a narrow short layout, and the rule's junctions.
#include <gtest/gtest.h>

#include <string>

#include "selector/geometry.h"
#include "selector/session.h"
#include "selector_support.h"

namespace {

struct GeometryCase {
    std::string what;
    int left, top, rows;
    bool header, longLayout;
    int colLeft, colRight, rowTop, rowList, rowBottom;
};

TEST(Geometry, FromTheOptions) {
    startSelectorForTests();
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
    for (const GeometryCase& c : cases) {
        FileSelectorOptions& o = selectorOptions();
        o.preferredLeft = std::int16_t(c.left);
        o.preferredTop = std::int16_t(c.top);
        o.preferredRows = std::int16_t(c.rows);
        o.showHeader = c.header;
        SelectorSession s;
        s.longLayout = c.longLayout;
        s.columns = layoutColumns(c.longLayout);
        computeGeometry(s);
        EXPECT_EQ(s.colLeft, c.colLeft) << c.what;
        EXPECT_EQ(s.colRight, c.colRight) << c.what;
        EXPECT_EQ(s.rowTop, c.rowTop) << c.what;
        EXPECT_EQ(s.rowList, c.rowList) << c.what;
        EXPECT_EQ(s.rowBottom, c.rowBottom) << c.what;
        EXPECT_EQ(s.pageRows, s.rowBottom - s.rowList - 1) << c.what;
    }
}

TEST(Geometry, NoShortColumnsStillShowOne) {
    startSelectorForTests();
    selectorOptions().shortColumns = 0;
    EXPECT_EQ(layoutColumns(false), 1);
    EXPECT_EQ(layoutColumns(true), 1);
}

class Header : public ::testing::Test {
protected:
    void SetUp() override {
        startSelectorForTests();
        selectorOptions().restoreScreen = false;
        video_cells::fillVideo('.', 0x07);
        d.directory("sub");
        d.file("a.dat", 23);
        d.file("b.txt", 100);
    }
    DriveD d;
};

TEST_F(Header, TheFullHeaderOfTheStartUpOptions) {
    runSelector({});
    EXPECT_EQ(charAt(13, 5), '\xDA');
    EXPECT_EQ(charAt(67, 18), '\xD9');
    EXPECT_EQ(textAt(15, 6, 16), "F1");
    EXPECT_EQ(attrAt(15, 6), 0x1E);
    EXPECT_EQ(textAt(18, 6, 21), "Help");
    EXPECT_EQ(attrAt(18, 6), 0x17);
    EXPECT_EQ(textAt(33, 6, 34), "\x11\xD9");
    EXPECT_EQ(attrAt(33, 6), 0x1E);
    EXPECT_EQ(textAt(36, 6, 41), "Select");
    EXPECT_EQ(textAt(54, 6, 58), "Space");
    EXPECT_EQ(textAt(60, 6, 65), "Toggle");
    EXPECT_EQ(textAt(15, 7, 20), "D:\\*.*");
    EXPECT_EQ(textAt(15, 8, 31), "Matching files: 2");
    EXPECT_EQ(textAt(50, 8, 65), "Total bytes: 123");
    EXPECT_EQ(charAt(66, 8), ' ');
    EXPECT_EQ(attrAt(14, 8), 0x17);
    EXPECT_EQ(charAt(13, 9), '\xC3');
    EXPECT_EQ(textAt(14, 9, 66), std::string(53, '\xC4'));
    EXPECT_EQ(charAt(67, 9), '\xB4');
    EXPECT_EQ(textAt(14, 10, 26), " SUB         ");
    EXPECT_EQ(textAt(27, 10, 34), "   <DIR>");
    EXPECT_EQ(attrAt(14, 10), 0x30);
    EXPECT_EQ(textAt(14, 12, 34), " B.TXT            100");
    EXPECT_EQ(attrAt(14, 11), 0x0F);
    selectorOptions().restoreScreen = false;
    runSelector({keys::down});
    EXPECT_EQ(attrAt(14, 10), 0x0E);
}

TEST_F(Header, HelpAndToggleLabelsFollowTheirOptions) {
    selectorOptions().allowHelp = false;
    selectorOptions().allowLayoutToggle = false;
    runSelector({});
    EXPECT_EQ(textAt(15, 6, 21), std::string(7, ' '));
    EXPECT_EQ(textAt(54, 6, 65), std::string(12, ' '));
    EXPECT_EQ(textAt(36, 6, 41), "Select");
}

TEST_F(Header, TheCompactHeaderOfANarrowShortLayout) {
    selectorOptions().startLong = false;
    selectorOptions().shortColumns = 2;
    runSelector({});
    EXPECT_EQ(charAt(25, 5), '\xDA');
    EXPECT_EQ(charAt(54, 5), '\xBF');
    EXPECT_EQ(textAt(27, 6, 28), "\x11\xD9");
    EXPECT_EQ(textAt(30, 6, 35), "Select");
    EXPECT_EQ(textAt(27, 7, 32), "D:\\*.*");
    EXPECT_EQ(textAt(27, 8, 34), "Files: 2");
    EXPECT_EQ(textAt(26, 10, 39), " SUB          ");
    EXPECT_EQ(textAt(40, 10, 53), " A.DAT        ");
}

TEST_F(Header, JunctionsOfEveryFrameStyle) {
    struct Case {
        std::uint8_t style;
        char left, rule, right;
    } cases[] = {
        {1, '\xC3', '\xC4', '\xB4'}, {2, '\xCC', '\xCD', '\xB9'}, {3, '\xC7', '\xC4', '\xB6'},
        {4, '\xC6', '\xCD', '\xB5'}, {6, '\xC3', '\xC4', '\xB4'}, {7, '\xCC', '\xCD', '\xB9'},
        {8, '\xC7', '\xC4', '\xB6'}, {9, '\xC6', '\xCD', '\xB5'}, {0, ' ', ' ', ' '},
    };
    for (const Case& c : cases) {
        selectorOptions().frameStyle = c.style;
        runSelector({});
        EXPECT_EQ(charAt(13, 9), c.left) << int(c.style);
        EXPECT_EQ(charAt(40, 9), c.rule) << int(c.style);
        EXPECT_EQ(charAt(67, 9), c.right) << int(c.style);
    }
}

TEST_F(Header, ALongPathInTheHeaderKeepsOneCharacterLess) {
    std::string host = "aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff";
    d.directory(host);
    std::string dos = "D:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\";
    runSelector({}, dos);
    // The box is 54 wide: a path of more than 52 becomes "\x11" and its last 50.
    std::string line = dos + "*.*";
    EXPECT_EQ(charAt(15, 7), '\x11');
    EXPECT_EQ(textAt(16, 7, 65), line.substr(line.size() - 50));
    EXPECT_EQ(charAt(66, 7), ' ');
}

} // namespace
