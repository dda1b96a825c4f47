// The header: the full header of the start-up options, the compact one of a narrow short
// layout, the rule's junctions and a long path.
#include <gtest/gtest.h>

#include <string>

#include "selector_support.h"

namespace {

class Header : public ::testing::Test {
  protected:
    void SetUp() override {
        startSelectorForTests();
        // The checks read video memory after runSelector has returned, so the selector must not
        // put the old screen back.
        selectorOptions().restoreScreen = false;
        video_cells::fillVideo('.', 0x07);
        d.directory("sub");
        // The two sizes add up to the 123 of the header's total; the directory counts neither as a
        // matching file nor in the bytes.
        d.file("a.dat", 23);
        d.file("b.txt", 100);
    }
    DriveD d;
};

TEST_F(Header, TheFullHeaderOfTheStartUpOptions) {
    runSelector({});
    // The corners are those of the "start-up defaults" case in the geometry tests: columns 13 to
    // 67, rows 5 to 18.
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
    // The total is set against the right side: it ends in column 65, with one blank before the
    // frame in column 67.
    EXPECT_EQ(textAt(50, 8, 65), "Total bytes: 123");
    EXPECT_EQ(charAt(66, 8), ' ');
    EXPECT_EQ(attrAt(14, 8), 0x17);
    EXPECT_EQ(charAt(13, 9), '\xC3');
    EXPECT_EQ(textAt(14, 9, 66), std::string(53, '\xC4'));
    EXPECT_EQ(charAt(67, 9), '\xB4');
    // An entry of the long layout starts with a name cell of 13 characters, columns 14 to 26,
    // followed by a right-aligned size field of 8, which holds <DIR> for a directory.
    EXPECT_EQ(textAt(14, 10, 26), " SUB         ");
    EXPECT_EQ(textAt(27, 10, 34), "   <DIR>");
    EXPECT_EQ(attrAt(14, 10), 0x30);
    EXPECT_EQ(textAt(14, 12, 34), " B.TXT            100");
    EXPECT_EQ(attrAt(14, 11), 0x0F);
    selectorOptions().restoreScreen = false;
    // The first run has the highlight on SUB and so hides its own colour. Moving down one entry
    // uncovers it: 0x0E, the directory foreground 14 on the list background 0.
    runSelector({keys::down});
    EXPECT_EQ(attrAt(14, 10), 0x0E);
}

TEST_F(Header, HelpAndToggleLabelsFollowTheirOptions) {
    selectorOptions().allowHelp = false;
    selectorOptions().allowLayoutToggle = false;
    runSelector({});
    // A label that is switched off leaves blanks of its own width, 7 for "F1 Help" and 12 for
    // "Space Toggle", and Select keeps its column.
    EXPECT_EQ(textAt(15, 6, 21), std::string(7, ' '));
    EXPECT_EQ(textAt(54, 6, 65), std::string(12, ' '));
    EXPECT_EQ(textAt(36, 6, 41), "Select");
}

TEST_F(Header, TheCompactHeaderOfANarrowShortLayout) {
    selectorOptions().startLong = false;
    selectorOptions().shortColumns = 2;
    runSelector({});
    // Two short columns of 14 and the two sides make a box 30 wide; centred on 80 columns it runs
    // from 25 to 54.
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
    // Styles 6 to 9 join the rule to the sides with the same characters as styles 1 to 4.
    struct Case {
        std::uint8_t style;
        char left, rule, right;
    } cases[] = {
        {1, '\xC3', '\xC4', '\xB4'},
        {2, '\xCC', '\xCD', '\xB9'},
        {3, '\xC7', '\xC4', '\xB6'},
        {4, '\xC6', '\xCD', '\xB5'},
        {6, '\xC3', '\xC4', '\xB4'},
        {7, '\xCC', '\xCD', '\xB9'},
        {8, '\xC7', '\xC4', '\xB6'},
        {9, '\xC6', '\xCD', '\xB5'},
        {0, ' ', ' ', ' '},
        // Any other style: blanks at the sides, and the style itself as the rule character.
        {5, ' ', '\x05', ' '},
        {11, ' ', '\x0B', ' '},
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
    // Six levels of 9 characters after "D:\" give 57, and "*.*" makes 60, which is more than the
    // header line can hold.
    std::string host = "aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff";
    d.directory(host);
    std::string dos = "D:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\";
    runSelector({}, dos);
    // The box is 54 wide: a path of more than 52 becomes "\x11" and its last 50.
    std::string line = dos + "*.*";
    EXPECT_EQ(charAt(15, 7), '\x11');
    // The marker in column 15 and 50 characters in columns 16 to 65 leave column 66 blank before
    // the frame.
    EXPECT_EQ(textAt(16, 7, 65), line.substr(line.size() - 50));
    EXPECT_EQ(charAt(66, 7), ' ');
}

} // namespace
