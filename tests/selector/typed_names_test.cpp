// Typed names and masks, and the no-files box.
#include <gtest/gtest.h>

#include <string>

#include "selector/boxes.h"
#include "selector/session.h"
#include "selector_support.h"

namespace {

class TypedNames : public PromptBoxTest {};

TEST_F(TypedNames, APlainNameIsChosenInTheListedDirectory) {
    d.directory("sub");
    d.file("a.zip");
    // An Enter before the typing opens SUB, the first entry of the list, so the same name then
    // lands in D:\SUB\. A drive letter with a colon counts as a directory part too. NEW.TXT need
    // not exist to be chosen.
    struct Case {
        Bursts keys;
        std::string result;
    } cases[] = {
        {{"n", "ew.txt\r"}, "D:\\NEW.TXT"},
        {{keys::enter, "n", "ew.txt\r"}, "D:\\SUB\\NEW.TXT"},
        {{"c", ":\\tmp\\x.txt\r"}, "C:\\TMP\\X.TXT"}, // a directory part: as typed
        {{"s", "ub\\y.txt\r"}, "SUB\\Y.TXT"},
        {{"e", ":x.txt\r"}, "E:X.TXT"},
        {{"a", ".zip\r"}, "D:\\A.ZIP"},
    };
    for (const Case& c : cases) {
        SelectorRun run = runSelector(c.keys);
        EXPECT_EQ(run.code, 0) << c.result;
        EXPECT_EQ(run.result, c.result);
    }
}

TEST_F(TypedNames, EscOrAnEmptyNameGoesBackToTheList) {
    d.file("a.zip");
    d.file("b.zip");
    // After Esc, Right moves from A.ZIP to B.ZIP and Enter takes it, which works only if the list
    // has the keys again.
    SelectorRun run = runSelector({"q", "\x1b", keys::right, keys::enter});
    EXPECT_EQ(run.result, "D:\\B.ZIP");
    // Alt-D empties the field, so the Enter after it confirms an empty name.
    run = runSelector({"q", keys::altD, "\r", keys::right, keys::enter});
    EXPECT_EQ(run.result, "D:\\B.ZIP");
}

TEST_F(TypedNames, TypingIsOffWhenNotAllowed) {
    d.file("a.zip");
    selectorOptions().allowTyping = false;
    // The letters start no name, so the final Enter takes the entry under the cursor, A.ZIP.
    SelectorRun run = runSelector({"n", "ew.txt\r"});
    EXPECT_EQ(run.result, "D:\\A.ZIP");
}

TEST_F(TypedNames, AMaskIsListed) {
    d.directory("sub");
    d.file("a.zip");
    d.file("x.txt");
    d.file("sub/y.txt");
    // The mask filters files only: SUB still stands first, hence the Right before Enter.
    SelectorRun run = runSelector({"*", ".txt\r", keys::right, keys::enter});
    EXPECT_EQ(run.result, "D:\\X.TXT");
    EXPECT_EQ(textAt(7, 6, 14), "D:\\*.TXT");
    run = runSelector({"s", "ub\\\r", keys::right, keys::enter});
    // A mask that ends with a backslash lists that directory, relative as typed.
    EXPECT_EQ(run.result, "SUB\\Y.TXT");
    run = runSelector({"d", ":/sub/\r", keys::right, keys::enter});
    EXPECT_EQ(run.result, "D:/SUB/Y.TXT") << "'/' separates as '\\' does";
}

TEST_F(TypedNames, ABareDriveListsItsCurrentDirectory) {
    d.directory("sub");
    d.file("a.zip");
    d.file("sub/y.txt");
    // Open SUB in the list; D:'s own current directory stays the root.
    SelectorRun run = runSelector({keys::enter, "d", ":\r", keys::right, keys::enter});
    // The root lists SUB and then A.ZIP. Had the bare drive kept the opened directory, Right would
    // have reached Y.TXT.
    EXPECT_EQ(run.result, "D:\\A.ZIP");
    EXPECT_EQ(textAt(7, 6, 12), "D:\\*.*");
}

TEST_F(TypedNames, AnEmptyDirectoryOpensTheNoFilesBox) {
    SelectorRun run = runSelector({"\x1b"});
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.result, "");
    EXPECT_EQ(textAt(7, 7, 19), "No files ... ");
    // Enter on the empty field ends the selector just as Esc does, with code 3.
    run = runSelector({"\r"});
    EXPECT_EQ(run.code, 3);
}

TEST_F(TypedNames, TheNoFilesBoxTakesANameOrAMask) {
    d.file("a.zip");
    // No file matches *.TXT, so the run starts in the box. A plain name ends it with code 0; a
    // mask that finds something leads on to the list.
    SelectorRun run = runSelector({"new.txt\r"}, "*.TXT");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.result, "D:\\NEW.TXT");
    run = runSelector({"*.zip\r", keys::enter}, "*.TXT");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.result, "D:\\A.ZIP");
    // A mask that still finds nothing, and a full path, open the box again.
    run = runSelector({"*.doc\r", "c:\\x.txt\r", "d:\r", "\x1b"}, "*.TXT");
    // Had the full path been accepted, the code would be 0, as for NEW.TXT above.
    EXPECT_EQ(run.code, 3);
}

TEST_F(TypedNames, ADriveWithoutADirectoryListsTheStartDirectory) {
    d.directory("sub");
    d.file("a.zip");
    d.file("sub/y.txt");
    SelectorRun run = runSelector({"q", ":*.*\r", keys::right, keys::enter}, "D:\\SUB\\");
    // The list opened on SUB, but the start directory is the root of D:, so Right reaches A.ZIP
    // and not Y.TXT.
    EXPECT_EQ(run.result, "D:\\A.ZIP");
}

TEST_F(TypedNames, AMaskOfAMissingDirectoryOpensTheNoFilesBox) {
    d.file("a.zip");
    SelectorRun run = runSelector({"d", ":\\nowhere\\*.*\r", "b.txt\r"});
    EXPECT_EQ(run.code, 0);
    // The name is joined to the directory of the mask although that directory does not exist.
    EXPECT_EQ(run.result, "D:\\NOWHERE\\B.TXT");
}

TEST_F(TypedNames, TheBoxStandsOnTheTopRowOfTheSelector) {
    // The box is drawn directly, without a selector run. It is 55 columns wide, 5 to 59, with its
    // title centred: 27 characters leave 14 on each side, so the title starts at 5 + 14 = 19.
    SelectorGeometry g;
    g.colLeft = 5;
    g.rowTop = 6;
    EXPECT_EQ(drawNameBox(g, "  Enter filename (or Esc)  "), 5);
    EXPECT_EQ(charAt(5, 6), '\xC9');
    EXPECT_EQ(charAt(59, 8), '\xBC');
    EXPECT_EQ(textAt(19, 6, 45), "  Enter filename (or Esc)  ");
    EXPECT_EQ(attrAt(19, 6), 0x1E);
    EXPECT_EQ(attrAt(6, 7), 0x17);
    g.colLeft = 30;
    // From column 30 the box would reach column 84, past an 80-column screen, so it is drawn
    // further left; the return value tells the column really used.
    EXPECT_EQ(drawNameBox(g, "  Directory of Files  "), 11);
    EXPECT_EQ(charAt(11, 6), '\xC9');
    EXPECT_EQ(textAt(28, 6, 49), "  Directory of Files  ");
}

} // namespace
