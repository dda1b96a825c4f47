// Directories in the list: opening them, "..", Alt-B, returning them, and the directory box.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "selector_support.h"

namespace {

// Directories come first in the list, so the root shows SUB, A.ZIP, X.TXT, and D:\SUB shows "..",
// Y.TXT. The key sequences below count on this order and on the bar starting at the first entry.
class Directories : public PromptBoxTest {
  protected:
    void SetUp() override {
        PromptBoxTest::SetUp();
        d.directory("sub");
        d.file("a.zip");
        d.file("x.txt");
        d.file("sub/y.txt");
    }
};

TEST_F(Directories, EnterOpensADirectoryAndDotDotGoesBack) {
    SelectorRun run = runSelector({keys::enter, keys::right, keys::enter});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.result, "D:\\SUB\\Y.TXT");
    // The second Enter falls on ".." and returns to the root, where one Right leads from SUB to
    // A.ZIP.
    run = runSelector({keys::enter, keys::enter, keys::right, keys::enter});
    EXPECT_EQ(run.result, "D:\\A.ZIP");
}

TEST_F(Directories, ThePathLineFollowsTheDirectory) {
    runSelector({keys::enter});
    EXPECT_EQ(textAt(7, 6, 16), "D:\\SUB\\*.*");
    EXPECT_EQ(textAt(6, 7, 19), shortCell(".."));
    // The bar stands on "..", in 0x30; column 20 begins the next entry, Y.TXT, in the colour of a
    // plain file.
    EXPECT_EQ(attrAt(20, 7), 0x0F);
    EXPECT_EQ(attrAt(6, 7), 0x30);
}

TEST_F(Directories, DirectoriesAreShownInTheirColour) {
    // Right moves the bar off SUB, which would otherwise show the bar's attribute instead of its
    // own.
    runSelector({keys::right});
    EXPECT_EQ(textAt(6, 7, 19), shortCell("SUB"));
    EXPECT_EQ(attrAt(6, 7), 0x0E);
}

TEST_F(Directories, AltBGoesUpButNotAboveARoot) {
    SelectorRun run = runSelector({keys::altB, keys::right, keys::enter});
    EXPECT_EQ(run.result, "D:\\A.ZIP");
    run = runSelector({keys::enter, keys::altB, keys::right, keys::enter});
    EXPECT_EQ(run.result, "D:\\A.ZIP");
    // Here the call starts in SUB, so Alt-B must find the parent without having come from it.
    run = runSelector({keys::altB, keys::right, keys::enter}, "D:\\SUB\\");
    EXPECT_EQ(run.result, "D:\\A.ZIP");
}

TEST_F(Directories, WithoutShowDirectoriesThereAreNoneAndAltBAndAltCDoNothing) {
    selectorOptions().showDirectories = false;
    SelectorRun run = runSelector({keys::enter});
    EXPECT_EQ(run.result, "D:\\A.ZIP");
    // Without "..", Y.TXT is the first and only entry. Had Alt-B gone up, Right and Enter would
    // have chosen X.TXT in the root.
    run = runSelector({keys::altB, keys::right, keys::enter}, "D:\\SUB\\");
    EXPECT_EQ(run.result, "D:\\SUB\\Y.TXT");
    run = runSelector({keys::altC, keys::enter});
    EXPECT_EQ(run.result, "D:\\A.ZIP");
}

TEST_F(Directories, SelectDirectoriesReturnsTheDirectoryWithoutItsBackslash) {
    selectorOptions().selectDirectories = true;
    // SUB is the first entry, and Enter now chooses it instead of opening it.
    SelectorRun run = runSelector({keys::enter});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.result, "D:\\SUB");
}

TEST_F(Directories, TheDirectoryBoxListsWhatItIsGiven) {
    SelectorRun run =
        runSelector({keys::altC, keys::altD, "d:\\sub\\\r", keys::right, keys::enter});
    EXPECT_EQ(run.result, "D:\\SUB\\Y.TXT");
    // A mask filters files but not directories: SUB stays first and Right reaches X.TXT. With
    // A.ZIP still listed, Right would have stopped there.
    run = runSelector({keys::altC, keys::altD, "d:\\*.txt\r", keys::right, keys::enter});
    EXPECT_EQ(run.result, "D:\\X.TXT");
}

TEST_F(Directories, ThePlaceWithoutEntriesGivesTheOldListingBack) {
    // The tone leaves no trace on the screen, so the time the whole call takes has to show that it
    // sounded.
    auto start = std::chrono::steady_clock::now();
    SelectorRun run =
        runSelector({keys::altC, keys::altD, "d:\\nowhere\\\r", keys::right, keys::enter});
    // The tone lasts 200 ms (unless delays are scaled down).
    if (!std::getenv("PAKPOST_DELAY_SCALE")) {
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    }
    EXPECT_EQ(run.code, 0);
    // Right and Enter act on the root's list again, and the path line is back as well.
    EXPECT_EQ(run.result, "D:\\A.ZIP");
    EXPECT_EQ(textAt(7, 6, 12), "D:\\*.*");
    run = runSelector({keys::altC, keys::altD, "q:\\\r", keys::right, keys::enter});
    EXPECT_EQ(run.result, "D:\\A.ZIP");
}

TEST_F(Directories, EscInTheDirectoryBoxChangesNothing) {
    // Esc drops the typed path. Had it been taken, the same Right and Enter would have returned
    // Y.TXT.
    SelectorRun run =
        runSelector({keys::altC, keys::altD, "d:\\sub\\", "\x1b", keys::right, keys::enter});
    EXPECT_EQ(run.result, "D:\\A.ZIP");
}

} // namespace
