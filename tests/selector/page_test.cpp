// The box and its page: placements at the end of the list, the layout toggle, zoom,
// frame, shadow and path line, read back from video memory. The screen is left as the
// selector drew it (restoreScreen off) so that the last picture can be checked.
#include <gtest/gtest.h>

#include <string>

#include "selector_support.h"

namespace {

constexpr std::uint8_t plainFile = 0x0F; // white on black
constexpr std::uint8_t highlight = 0x30; // black on cyan

class Page : public PromptBoxTest {
  protected:
    // Entry n of a page that starts with first, in 5 columns from row 7 on.
    static void expectShortEntry(int n, int first, std::uint8_t attr) {
        int offset = n - first;
        int column = 6 + (offset % 5) * 14;
        int row = 7 + offset / 5;
        EXPECT_EQ(textAt(column, row, column + 13), shortCell(numberedName(n))) << "entry " << n;
        EXPECT_EQ(attrAt(column, row), attr) << "entry " << n;
    }
};

TEST_F(Page, CtrlEndWithAHundredEntriesShowsFifteenFullRows) {
    numberedFiles(d, 100);
    SelectorRun run = runSelector({keys::ctrlEnd});
    EXPECT_EQ(run.code, 1);
    for (int n = 26; n < 100; ++n)
        expectShortEntry(n, 26, plainFile);
    expectShortEntry(100, 26, highlight);
}

TEST_F(Page, CtrlEndWithNinetyEightEntriesLeavesTheRestOfTheLastRowBlank) {
    numberedFiles(d, 98);
    runSelector({keys::ctrlEnd});
    for (int n = 26; n < 98; ++n)
        expectShortEntry(n, 26, plainFile);
    expectShortEntry(98, 26, highlight);
    EXPECT_EQ(textAt(48, 21, 75), std::string(28, ' '));
    EXPECT_EQ(attrAt(75, 21), plainFile);
}

TEST_F(Page, TheFrameAndThePathLineOfThePromptsBox) {
    numberedFiles(d, 3);
    runSelector({});
    EXPECT_EQ(charAt(5, 6), '\xD6');
    EXPECT_EQ(charAt(76, 6), '\xB7');
    EXPECT_EQ(charAt(5, 22), '\xD3');
    EXPECT_EQ(charAt(76, 22), '\xBD');
    EXPECT_EQ(charAt(5, 14), '\xBA');
    EXPECT_EQ(attrAt(5, 6), 0x17);
    EXPECT_EQ(textAt(7, 6, 12), "D:\\*.*");
    EXPECT_EQ(charAt(4, 6), '.');
    EXPECT_EQ(charAt(77, 7), '.'); // style 3: no shadow
    EXPECT_EQ(charAt(6, 23), '.');
    expectShortEntry(1, 1, highlight);
    expectShortEntry(3, 1, plainFile);
    EXPECT_EQ(textAt(48, 7, 75), std::string(28, ' '));
}

TEST_F(Page, ToggleNearTheEndKeepsTheHighlightOnItsEntry) {
    numberedFiles(d, 100);
    selectorOptions().startLong = true;
    // Long layout: the last entry, three up (97), then the short layout.
    runSelector({keys::ctrlEnd, keys::up, keys::up, keys::up, " "});
    for (int n = 26; n < 100; ++n)
        expectShortEntry(n, 26, n == 97 ? highlight : plainFile);
}

TEST_F(Page, ToggleInTheMiddleStartsThePageThatHoldsTheEntry) {
    numberedFiles(d, 200);
    selectorOptions().startLong = true;
    runSelector(times(5, keys::pgDn) + times(4, keys::down) + Bursts{" "});
    // Long pages of 15: five pages down is entry 76, four more rows 80; page 76..150.
    expectShortEntry(76, 76, plainFile);
    expectShortEntry(80, 76, highlight);
    expectShortEntry(150, 76, plainFile);
}

TEST_F(Page, TheLongLayoutShowsOneEntryPerRow) {
    d.file("readme.txt", 512);
    selectorOptions().startLong = true;
    runSelector({});
    EXPECT_EQ(charAt(59, 6), '\xB7'); // 5 + 54
    EXPECT_EQ(textAt(6, 7, 18), " README.TXT  ");
    EXPECT_EQ(textAt(19, 7, 26), "     512");
    EXPECT_EQ(attrAt(6, 7), highlight);
    EXPECT_EQ(charAt(58, 7), ' ');
}

TEST_F(Page, ZoomLengthensTheBoxAndLeavingItMovesTheHighlightUp) {
    numberedFiles(d, 100);
    Bursts zoomAndDown = Bursts{keys::altZ} + times(17, keys::down);
    runSelector(zoomAndDown);
    // Zoomed: 18 rows to the bottom frame on row 25; entry 86 on the last of them.
    EXPECT_EQ(charAt(5, 25), '\xD3');
    expectShortEntry(86, 1, highlight);
    expectShortEntry(90, 1, plainFile);

    video_cells::fillVideo('.', 0x07);
    runSelector(zoomAndDown + Bursts{keys::altZ});
    // Back to 15 rows: the highlight goes to the page's last entry, 75.
    EXPECT_EQ(charAt(5, 22), '\xD3');
    expectShortEntry(75, 1, highlight);
    EXPECT_EQ(textAt(1, 23, 80), std::string(80, '.'));
    EXPECT_EQ(textAt(1, 25, 80), std::string(80, '.'));
}

TEST_F(Page, ZoomIsRefusedUnlessTheRowLiesBelowTheBoxAndOnTheScreen) {
    numberedFiles(d, 100);
    for (int zoomRow : {22, 10, 26}) {
        selectorOptions().zoomBottomRow = std::int16_t(zoomRow);
        video_cells::fillVideo('.', 0x07);
        runSelector({keys::altZ});
        EXPECT_EQ(charAt(5, 22), '\xD3') << "zoom row " << zoomRow;
        EXPECT_EQ(charAt(5, 23), '.') << "zoom row " << zoomRow;
    }
}

TEST_F(Page, AShadowUnlessTheBoxTouchesColumnEighty) {
    numberedFiles(d, 3);
    selectorOptions().frameStyle = 8;
    runSelector({});
    EXPECT_EQ(charAt(76, 6), '\xB7');
    for (int row = 7; row <= 23; ++row) {
        EXPECT_EQ(charAt(77, row), '\xDB') << "row " << row;
        EXPECT_EQ(attrAt(77, row), 0x08) << "row " << row;
    }
    EXPECT_EQ(charAt(77, 6), '.');
    EXPECT_EQ(textAt(6, 23, 76), std::string(71, '\xDB'));
    EXPECT_EQ(charAt(5, 23), '.');

    video_cells::fillVideo('.', 0x07);
    selectorOptions().preferredLeft = 80;
    runSelector({});
    EXPECT_EQ(charAt(9, 6), '\xD6');
    EXPECT_EQ(charAt(80, 6), '\xB7');
    EXPECT_EQ(textAt(10, 23, 80), std::string(71, '.'));
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(textAt(1, row, 80).find('\xDB'), std::string::npos) << "row " << row;
}

TEST_F(Page, ALongPathShowsItsTail) {
    std::string host = "aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/gggggggg/hhhhhhhh";
    d.directory(host);
    d.file(host + "/x.txt");
    std::string dos = "D:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\"
                      "HHHHHHHH\\*.*";
    runSelector({}, dos.substr(0, dos.size() - 3));
    // Without a header: the top edge holds "\x11" and the last 68 characters.
    EXPECT_EQ(charAt(7, 6), '\x11');
    EXPECT_EQ(textAt(8, 6, 75), dos.substr(dos.size() - 68));
    EXPECT_EQ(charAt(76, 6), '\xB7');
}

} // namespace
