#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/ascii.h"
#include "platform/internal/test_hooks.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "screen/line_editor.h"
#include "screen/screenkit.h"
#include "screen/video_cells.h"
#include "support/screen_start.h"

using namespace video_cells;

namespace {

// Keys as a terminal sends them.
const std::string left = "\x1b[D", right = "\x1b[C", home = "\x1b[H", end = "\x1b[F";
const std::string ins = "\x1b[2~", del = "\x1b[3~", altD = "\x1b" "d", f1 = "\x1bOP";
const std::string backspace = "\x7f", enter = "\r", esc = "\x1b";
// Mouse reports all at one place, so that the pointer does not move. A button is let go
// only in the next input fed: reports read in one go would press and release it before
// the editor looks.
const std::string leftPress = "\x1b[<0;41;13M", leftRelease = "\x1b[<0;41;13m";
const std::string rightPress = "\x1b[<2;41;13M", rightRelease = "\x1b[<2;41;13m";

const char fill = '\xFA';

class LineEditor : public ::testing::Test {
protected:
    void SetUp() override {
        startScreenForTests(TestMouse::present);
        initLineEditor();
        fillVideo('.', 0x07);
    }

    // Edits text with the keys fed, in a field at (10, 5) unless told otherwise.
    static std::string edit(std::string text, const std::string& keys, int width = 20,
                            int column = 10, int row = 5) {
        platform::feedInput(keys.data(), keys.size());
        editField(column, row, width, text);
        return text;
    }
};

TEST_F(LineEditor, TypedLettersAreStoredAndShownInCapitals) {
    EXPECT_EQ(edit("", "abc" + enter), "ABC");
    EXPECT_EQ(lastEditKey, 13);
    EXPECT_EQ(textAt(10, 5, 29), "ABC" + std::string(17, fill));
    EXPECT_EQ(attrAt(10, 5), 0x70);
    EXPECT_EQ(attrAt(29, 5), 0x70);
    EXPECT_EQ(charAt(9, 5), '.');
    EXPECT_EQ(charAt(30, 5), '.');
}

TEST_F(LineEditor, StartsInOverwriteWithTheCursorAfterTheText) {
    EXPECT_EQ(edit("c:\\ham", "x" + enter), "C:\\HAMX");
    EXPECT_EQ(edit("abcde", home + "xy" + enter), "XYCDE");
}

TEST_F(LineEditor, KeysThatEditAndMove) {
    struct Case {
        const char* name;
        std::string text, keys;
        int width;
        std::string result;
    };
    const Case cases[] = {
        {"insert", "abcde", home + right + ins + "xy" + enter, 20, "AXYBCDE"},
        {"insert and back to overwrite", "abcde", home + ins + "x" + ins + "y" + enter, 20,
         "XYBCDE"},
        // The text, not the field, has a last cell: 80 characters scroll in a field of 5.
        {"insert past the field", "abc", ins + "xyz" + enter, 5, "ABCXYZ"},
        {"insert up to the last cell", std::string(78, 'a'), ins + "xyz" + enter, 5,
         std::string(78, 'A') + "XY"},
        {"insert into a full text", std::string(80, 'a'), home + ins + "z" + enter, 5,
         std::string(80, 'A')},
        {"overwrite on the last cell", std::string(79, 'a'), "xy" + enter, 5,
         std::string(79, 'A') + "Y"},
        {"left stops at the first cell", "abc", left + left + left + left + left + "z" + enter, 20,
         "ZBC"},
        // Where the cursor stands shows in where the character after a Left lands.
        {"right stops after the text", "ab",
         home + right + right + right + right + "z" + left + "y" + enter, 20, "ABY"},
        {"right goes past the field", "abc", home + right + right + right + "z" + enter, 3, "ABCZ"},
        {"end after the text", "abc", home + end + "z" + enter, 20, "ABCZ"},
        {"end on the last cell of a full text", std::string(80, 'a'), home + end + "z" + enter, 3,
         std::string(79, 'A') + "Z"},
        {"del under the cursor", "abcde", home + del + enter, 20, "BCDE"},
        {"del after the text", "abcde", del + enter, 20, "ABCDE"},
        {"backspace", "abcde", backspace + backspace + enter, 20, "ABC"},
        {"backspace on the first cell", "abcde", home + backspace + enter, 20, "ABCDE"},
        {"home", "abcde", home + "z" + enter, 20, "ZBCDE"},
        {"alt-d", "abcde", altD + "q" + enter, 20, "Q"},
        {"control characters", "ab", std::string("\x01\x02\t") + enter, 20, "AB"},
        {"a refused key goes on", "ab", f1 + "c" + enter, 20, "ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(edit(c.text, c.keys, c.width), c.result);
        EXPECT_EQ(lastEditKey, 13);
    }
}

// The error beep is a tone of 50 ms, and a tone lasts as long as a delay: the time an edit
// takes tells whether it beeped.
TEST_F(LineEditor, RefusedKeysBeepAndAFullFieldTakesNothingSilently) {
    if (std::getenv("PAKPOST_DELAY_SCALE")) GTEST_SKIP() << "delays are scaled";
    using namespace std::chrono;
    auto timed = [](const std::string& text, const std::string& keys, int width, std::string& result) {
        steady_clock::time_point start = steady_clock::now();
        result = edit(text, keys, width);
        return duration_cast<milliseconds>(steady_clock::now() - start);
    };
    std::string result;
    EXPECT_GE(timed("ab", f1 + f1 + f1 + f1 + "c" + enter, 20, result), milliseconds(200));
    EXPECT_EQ(result, "ABC");
    std::string full(80, 'a');
    EXPECT_LT(timed(full, home + ins + "wxyz" + enter, 5, result), milliseconds(200));
    EXPECT_EQ(result, std::string(80, 'A'));
}

TEST_F(LineEditor, EscKeepsTheStartTextInCapitalsCutTo80) {
    std::string start;
    for (int i = 0; i < 90; ++i) start += char('a' + i % 26);
    std::string expected = platform::asciiUpper(start).substr(0, 80);
    EXPECT_EQ(edit(start, altD + "new" + esc), expected);
    EXPECT_EQ(lastEditKey, 27);
    // The final drawing shows the whole text from the field's first cell on.
    EXPECT_EQ(textAt(10, 5, 80), expected.substr(0, 71));
    EXPECT_EQ(textAt(1, 6, 9), expected.substr(71, 9));
    EXPECT_EQ(charAt(10, 6), '.');
}

// A text longer than the field is kept whole and edited where the cursor is; the final
// drawing shows it from the field's first cell.
TEST_F(LineEditor, ATextLongerThanTheFieldIsKeptWhole) {
    std::string start = std::string(25, 'k') + "end";
    EXPECT_EQ(edit(start, "x" + enter), std::string(25, 'K') + "ENDX");
    EXPECT_EQ(edit(start, home + right + "z" + enter), "KZ" + std::string(23, 'K') + "END");
    EXPECT_EQ(textAt(10, 5, 37), "KZ" + std::string(23, 'K') + "END");
}

TEST_F(LineEditor, MouseButtonsAndATyped133) {
    struct Case {
        const char* name;
        std::string keys, release;
        std::string result;
        int key;
        bool extended;
    };
    const Case cases[] = {
        {"right button", "new" + rightPress, rightRelease, "OLD", 132, true},
        {"left button", "new" + leftPress, leftRelease, "OLDNEW", 133, true},
        // The CP437 character 133 typed ends the edit like Enter: the end is not told
        // apart by the extended flag.
        {"typed 133", "new\xC3\xA0", "", "OLDNEW", 133, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(edit("old", c.keys), c.result);
        EXPECT_EQ(lastEditKey, c.key);
        EXPECT_EQ(screen::inputState().lastKeyExtended, c.extended);
        platform::feedInput(c.release.data(), c.release.size());
    }
}

TEST_F(LineEditor, Placement) {
    struct Case {
        int column, row, width;
        int drawnColumn, drawnRow;
    };
    const Case cases[] = {
        {40, 5, 53, 27, 5},    // ends at column 79
        {28, 6, 53, 27, 6},
        {27, 7, 53, 27, 7},
        {0, 8, 10, 2, 8},
        {5, 0, 10, 5, 2},
        {5, 101, 10, 5, 2},    // below the last row of any screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " row " << c.row
                                        << " width " << c.width);
        fillVideo('.', 0x07);
        edit("x", enter, c.width, c.column, c.row);
        int last = c.drawnColumn + c.width - 1;
        EXPECT_EQ(charAt(c.drawnColumn - 1, c.drawnRow), '.');
        EXPECT_EQ(textAt(c.drawnColumn, c.drawnRow, last),
                  "X" + std::string(std::size_t(c.width - 1), fill));
        EXPECT_EQ(charAt(last + 1, c.drawnRow), '.');
    }
}

TEST_F(LineEditor, CursorComesBackAsItWas) {
    screen::setCursorPosition(3, 4);
    screen::setCursorShape(1, 2);
    edit("abc", ins + "x" + enter);
    screen::CursorInfo cursor = screen::readCursor();
    EXPECT_EQ(cursor.column, 3);
    EXPECT_EQ(cursor.row, 4);
    EXPECT_EQ(cursor.firstLine, 1);
    EXPECT_EQ(cursor.lastLine, 2);

    screen::cursorHidden();
    edit("abc", enter);
    EXPECT_EQ(platform::video().cursorStart, 0x20);
}

} // namespace
