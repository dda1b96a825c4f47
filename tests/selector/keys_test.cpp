// The keys of the list, checked by where the highlight ends: Enter chooses it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selector_support.h"

namespace {

struct KeyCase {
    std::string what;
    Bursts keys;
    int chosen; // the entry Enter chooses afterwards
};

class Keys : public PromptBoxTest {
  protected:
    // Runs the selector afresh for each case, so that the highlight starts on entry 1 and no case
    // depends on another. The numbered files must already be on the drive, since the expected
    // result is built from the entry's number.
    static void check(const std::vector<KeyCase>& cases) {
        for (const KeyCase& c : cases) {
            SelectorRun run = runSelector(c.keys + Bursts{keys::enter});
            EXPECT_EQ(run.code, 0) << c.what;
            EXPECT_EQ(run.result, "D:\\" + numberedName(c.chosen)) << c.what;
        }
    }

    // Four files whose reading order (byte order of their host names, capitals first),
    // name order, extension order and size order each begin with another file.
    void fourFiles() const {
        // By reading order D.txt comes first, because a capital sorts before small letters; by
        // name a.zip, by extension b.doc, and by size c.exe.
        d.file("D.txt", 30);
        d.file("a.zip", 20);
        d.file("b.doc", 40);
        d.file("c.exe", 10);
    }
};

TEST_F(Keys, ShortLayoutMoves) {
    // The page holds 15 rows of 5, so 75 entries. 98 entries fill 19 rows and leave 96, 97 and 98
    // in a short last row, which the cases about missing neighbours need.
    numberedFiles(d, 98);
    using namespace keys;
    // Down adds 5: fifteen times from entry 1 gives 76, and the page then starts with 6. Fourteen
    // times up leads to 6, the page's first entry, and left from there must scroll to reach 5.
    // From 98, four times left gives 94, which has no entry 99 below it.
    check({
        {"nothing", {}, 1},
        {"right", {right}, 2},
        {"down", {down}, 6},
        {"left at the first entry", {left}, 1},
        {"up at the first entry", {up}, 1},
        {"down past the page scrolls", times(15, down), 76},
        {"up past the page scrolls back", times(15, down) + times(15, up), 1},
        {"left at a page's first entry scrolls", times(15, down) + times(14, up) + Bursts{left}, 5},
        {"down without an entry below does nothing", {ctrlEnd, left, left, left, left, down}, 94},
        {"down in the last row does nothing", {ctrlEnd, down}, 98},
        {"right at the last entry does nothing", {ctrlEnd, right}, 98},
        {"end goes to the row's end", {right, end}, 5},
        {"end at a row end stays", {end, end}, 5},
        {"end in a short last row stops at the last entry", {ctrlEnd, left, left, home, end}, 98},
        {"home goes to the row's start", {down, right, right, home}, 6},
        {"ctrl-end", {ctrlEnd}, 98},
        {"ctrl-home from the last page", {ctrlEnd, ctrlHome}, 1},
        {"ctrl-home on the first page", {right, right, ctrlHome}, 1},
        {"pgdn onto the last page keeps the column", {right, pgDn}, 77},
        {"pgdn on the last page goes to the last entry", {pgDn, pgDn}, 98},
        {"pgup on the first page goes to the first entry", {right, right, pgUp}, 1},
        {"pgup after pgdn", {right, right, pgDn, pgUp}, 3},
        {"mouse down", {mouse::wheelDown()}, 6},
        {"mouse up", {mouse::wheelDown(), mouse::wheelDown(), mouse::wheelUp()}, 6},
        {"mouse right", {mouse::right()}, 2},
        {"mouse right at a row end does nothing", {end, mouse::right()}, 5},
        {"mouse left", {right, right, mouse::left()}, 2},
        {"mouse left at a row start does nothing", {down, mouse::left()}, 6},
    });
}

TEST_F(Keys, RightFromThePagesLastEntryScrollsOneRow) {
    numberedFiles(d, 98);
    // Fourteen times down leads to 71, End to 75, the last entry of the page, and right to 76,
    // which is not on it yet.
    runSelector(times(14, keys::down) + Bursts{keys::end, keys::right});
    // The page now starts with entry 6, and 76 is highlighted on its last row.
    EXPECT_EQ(textAt(6, 7, 19), shortCell(numberedName(6)));
    EXPECT_EQ(textAt(6, 21, 19), shortCell(numberedName(76)));
    EXPECT_EQ(attrAt(6, 21), 0x30);
}

TEST_F(Keys, LongLayoutMoves) {
    numberedFiles(d, 40);
    selectorOptions().startLong = true;
    using namespace keys;
    // A long page holds 15 entries, so Page Down goes from 1 to 16 and 31 and then stops at 40.
    // With one entry per row, Home and End reach the ends of the whole list, not of a row.
    check({
        {"end", {end}, 40},
        {"end then home", {end, home}, 1},
        {"home on the first page", {down, down, home}, 1},
        {"pgdn", {pgDn}, 16},
        {"pgdn twice", {pgDn, pgDn}, 31},
        {"pgdn to the end", {pgDn, pgDn, pgDn}, 40},
        {"pgdn from inside the last page", {pgDn, down, pgDn, pgDn}, 40},
        {"mouse sideways does nothing", {down, mouse::right(), mouse::left()}, 2},
        {"down past the page", times(15, down), 16},
        {"end on the last page", {ctrlEnd, up, up, end}, 40},
    });
}

TEST_F(Keys, LeftButtonChoosesAndRightButtonOrEscLeaves) {
    numberedFiles(d, 5);
    SelectorRun run = runSelector({keys::right, mouse::leftPress()});
    // The press alone ends the run, so the release is fed afterwards; otherwise the button would
    // still count as held when the next run starts.
    feedKeys(mouse::leftRelease());
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.result, "D:\\F002.TXT");
    run = runSelector({mouse::rightPress()});
    feedKeys(mouse::rightRelease());
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.result, "");
    run = runSelector({keys::right, "\x1b"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.result, "");
}

TEST_F(Keys, EscIsIgnoredWhenNotAllowed) {
    numberedFiles(d, 5);
    selectorOptions().allowEscape = false;
    // If Esc still left the selector, the code would be 1 and the two keys after it would not be
    // read.
    SelectorRun run = runSelector({"\x1b", keys::right, keys::enter});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.result, "D:\\F002.TXT");
}

TEST_F(Keys, SortKeysAndOrder) {
    fourFiles();
    using namespace keys;
    // Alt-O reverses whatever order is in force: after Alt-S the largest file, b.doc with 40,
    // comes first, and on its own it turns the reading order round, so c.exe leads. Pressing Alt-E
    // twice does not reverse anything.
    struct SortCase {
        Bursts keys;
        std::string first;
    } cases[] = {
        {{}, "D.TXT"},           {{altN}, "A.ZIP"},       {{altE}, "B.DOC"},
        {{altS}, "C.EXE"},       {{altS, altO}, "B.DOC"}, {{altO}, "C.EXE"},
        {{altE, altD}, "D.TXT"}, {{altE, altE}, "B.DOC"},
    };
    // The order does not carry over from run to run: the case with Alt-O alone follows one that
    // ended in descending order and still gets descending.
    for (const SortCase& c : cases) {
        SelectorRun run = runSelector(c.keys + Bursts{enter});
        EXPECT_EQ(run.result, "D:\\" + c.first) << ::testing::PrintToString(c.keys);
    }
    selectorOptions().allowSorting = false;
    SelectorRun run = runSelector({altE, altO, enter});
    EXPECT_EQ(run.result, "D:\\D.TXT");
}

TEST_F(Keys, SortingShowsTheFirstPageAfresh) {
    numberedFiles(d, 98);
    // Ctrl-End first moves to the last page, so that a return to entry 1 can be seen. Name order
    // equals the numbering here, and the fifteenth row of the first page starts with 1 + 14 * 5 =
    // 71.
    runSelector({keys::ctrlEnd, keys::altN});
    EXPECT_EQ(textAt(6, 7, 19), shortCell(numberedName(1)));
    EXPECT_EQ(attrAt(6, 7), 0x30);
    EXPECT_EQ(textAt(6, 21, 19), shortCell(numberedName(71)));
}

TEST_F(Keys, AStartOrderFromTheOptions) {
    fourFiles();
    selectorOptions().startSortKey = sortSize;
    // Zero means descending, so the largest file comes first without a key being pressed.
    selectorOptions().startAscending = 0;
    SelectorRun run = runSelector({keys::enter});
    EXPECT_EQ(run.result, "D:\\B.DOC");
}

} // namespace
