// The call as a whole: result codes, the screen and cursor put back, memory.
#include <gtest/gtest.h>

#include <string>

#include "selector_support.h"

namespace {

// Gives the screen and the cursor a state that is easy to recognise, so that a test can tell
// whether the call put both back.
class Call : public ::testing::Test {
  protected:
    void SetUp() override {
        startSelectorForTests();
        usePromptOptions(6);
        video_cells::fillVideo('.', 0x07);
        screen::setCursorPosition(10, 3);
        screen::setCursorShape(6, 7);
    }

    static void expectScreenAsBefore() {
        for (int row = 1; row <= screen::screenRows(); ++row)
            ASSERT_EQ(textAt(1, row, 80), std::string(80, '.')) << "row " << row;
        EXPECT_EQ(attrAt(40, 12), 0x07);
        screen::CursorInfo c = screen::readCursor();
        EXPECT_EQ(c.column, 10);
        EXPECT_EQ(c.row, 3);
        EXPECT_EQ(c.firstLine, 6);
        EXPECT_EQ(c.lastLine, 7);
    }

    DriveD d;
};

TEST_F(Call, AChosenNameWithCodeZeroAndTheScreenAsItWas) {
    d.file("a.zip");
    // Taken once the file exists. The same amount after the call means that neither the list nor
    // the screen copy was left on the heap.
    std::uint32_t free = platform::heapMemAvail();
    SelectorRun run = runSelector({keys::enter});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.result, "D:\\A.ZIP");
    expectScreenAsBefore();
    EXPECT_EQ(platform::heapMemAvail(), free);
}

TEST_F(Call, EscGivesCodeOneAndAnEmptyName) {
    d.file("a.zip");
    SelectorRun run = runSelector({"\x1b"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.result, "");
    expectScreenAsBefore();
}

TEST_F(Call, WithoutRestoreScreenTheBoxStays) {
    d.file("a.zip");
    selectorOptions().restoreScreen = false;
    runSelector({keys::enter});
    // The corner of the box is still there, yet the cursor is put back even without the screen.
    EXPECT_EQ(charAt(5, 6), '\xD6');
    screen::CursorInfo c = screen::readCursor();
    EXPECT_EQ(c.column, 10);
    EXPECT_EQ(c.firstLine, 6);
}

TEST_F(Call, NoRoomForTheScreenCopyGivesCodeTwoWithNothingDrawn) {
    d.file("a.zip");
    HeapFiller heap;
    // Leaves less than the screen copy needs, so the call gives up before it draws or reads a key.
    heap.fillBelow(screenCopyBytes());
    SelectorRun run = runSelector({keys::enter});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.result, "");
    expectScreenAsBefore();
    // The Enter was never read.
    heap.release();
    // No key is fed this time, so the name can only come from the Enter still waiting. The heap
    // had to be released first, or this call would fail as well.
    run = runSelector({});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.result, "D:\\A.ZIP");
}

TEST_F(Call, MemoryShortOnTheFirstReadGivesCodeTwo) {
    numberedFiles(d, 60);
    std::uint32_t free = platform::heapMemAvail();
    {
        // The filler lives in a block of its own, so its memory is back before the free heap is
        // compared below.
        HeapFiller heap;
        // The screen copy fits, but the 400 bytes beyond it do not hold 60 entries. The screen has
        // been saved by then and must be put back.
        heap.fillBelow(screenCopyBytes() + 400);
        SelectorRun run = runSelector({keys::enter});
        EXPECT_EQ(run.code, 2);
        expectScreenAsBefore();
    }
    EXPECT_EQ(platform::heapMemAvail(), free);
    EXPECT_EQ(runSelector({}).code, 0) << "nothing read the Enter";
}

TEST_F(Call, MemoryShortOnALaterReadIsNotReported) {
    // The root holds nothing but BIG, so the first read fits and only the one after Enter runs
    // short.
    d.directory("big");
    for (int n = 1; n <= 60; ++n)
        d.file("big/" + numberedName(n));
    HeapFiller heap;
    heap.fillBelow(screenCopyBytes() + 800);
    selectorOptions().restoreScreen = false;
    SelectorRun run = runSelector({keys::enter, keys::ctrlEnd, keys::enter});
    EXPECT_EQ(run.code, 0);
    ASSERT_EQ(run.result.substr(0, 9), "D:\\BIG\\F0");
    // Ctrl-End went to the last entry, so the three digits after the F tell how far the reading
    // got: F012 would mean twelve files.
    int last = std::stoi(run.result.substr(8, 3));
    EXPECT_GT(last, 1);
    EXPECT_LT(last, 60);
}

TEST_F(Call, PopUpsWithoutRoomDoNothing) {
    d.file("a.zip");
    d.file("b.zip");
    HeapFiller heap;
    heap.fillBelow(screenCopyBytes() + 600);
    // F1 shows nothing, so Right reaches the list (a panel would drop it); Alt-C shows
    // nothing either, and the file-name box of "n" drops the name, so Enter chooses B.ZIP.
    SelectorRun run = runSelector({keys::f1, keys::right, keys::altC, "n", keys::enter});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.result, "D:\\B.ZIP");
}

TEST_F(Call, AnEmptyDirectoryWithoutRoomForTheBoxEndsWithCodeThree) {
    HeapFiller heap;
    // Enough for the screen copy but not for the box that asks for a name, and with no entries
    // there is nothing else to choose.
    heap.fillBelow(screenCopyBytes() + 600);
    SelectorRun run = runSelector({"new.txt\r"});
    EXPECT_EQ(run.code, 3);
    heap.release();
    run = runSelector({});
    EXPECT_EQ(run.result, "D:\\NEW.TXT") << "the box was never shown, nothing read the keys";
}

TEST_F(Call, EachCallStartsFromTheOptions) {
    d.directory("sub");
    d.file("a.zip");
    d.file("sub/y.txt");
    selectorOptions().restoreScreen = false;
    // Changes the view with several keys and leaves with Esc; none of it may show in the next
    // call.
    runSelector({" ", keys::altZ, keys::altN, "\x1b"});
    // The first box was left on the screen, so it is wiped: the corners checked below can then
    // only be those of the second call.
    video_cells::fillVideo('.', 0x07);
    SelectorRun run = runSelector({keys::right, keys::enter});
    EXPECT_EQ(run.result, "D:\\A.ZIP");
    EXPECT_EQ(charAt(5, 22), '\xD3'); // short layout, not zoomed
    EXPECT_EQ(charAt(76, 22), '\xBD');
}

} // namespace
