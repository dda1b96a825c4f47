/*
 * Checks how keys and mouse actions become the one-byte codes that waitInput returns. The two
 * mappings, extendedKeyCode and mouseCode, are tried alone with tables; then waitInput is fed the
 * bytes a terminal would send. Codes of special keys and of the mouse share their values with
 * typed characters, so lastKeyExtended has to be read along with the code. The input state and the
 * pointer's place outlive a single test, so the fixture resets the column threshold and mouse
 * tests first mark the place.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/internal/test_hooks.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/mouse.h"
#include "screen/screenkit.h"
#include "support/screen_start.h"

namespace {

TEST(ExtendedKeys, PassedScanCodes) {
    struct Case {
        const char* key;
        int scanCode, code;
    };
    // Scan codes up to 127 have 128 added, and those from 128 on have 6 added: F1 gives 59 + 128 =
    // 187 and F11 gives 133 + 6 = 139. The two ranges overlap, so Shift-Tab and Ctrl-F11 both give
    // 143 and a caller cannot tell them apart.
    const Case cases[] = {
        {"Shift-Tab", 15, 143},  {"Alt-Q", 16, 144},    {"Alt-P", 25, 153},
        {"Alt-A", 30, 158},      {"Alt-D", 32, 160},    {"Alt-L", 38, 166},
        {"Alt-Z", 44, 172},      {"Alt-M", 50, 178},    {"F1", 59, 187},
        {"F10", 68, 196},        {"Home", 71, 199},     {"PgUp", 73, 201},
        {"Left", 75, 203},       {"Right", 77, 205},    {"End", 79, 207},
        {"Down", 80, 208},       {"Del", 83, 211},      {"Ctrl-End", 117, 245},
        {"Ctrl-Home", 119, 247}, {"scan code 127", 127, 255},
        {"Alt-9", 128, 134},     {"F11", 133, 139},     {"Ctrl-F11", 137, 143},
        {"Ctrl-F12", 138, 144},  {"Alt-F11", 139, 145}, {"Alt-F12", 140, 146},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(screen::extendedKeyCode(std::uint8_t(c.scanCode)), c.code);
    }
}

TEST(ExtendedKeys, DroppedScanCodes) {
    struct Range {
        int first, last;
    };
    // Among them Alt-Esc (1), Ctrl-2 (3), Alt-Enter (28), the keypad's minus (74), 5 (76)
    // and plus (78), and everything above Alt-F12.
    const Range ranges[] = {{0, 14}, {26, 29}, {39, 43}, {51, 58}, {69, 70},
                            {74, 74}, {76, 76}, {78, 78}, {141, 255}};
    for (const Range& r : ranges) {
        for (int scan = r.first; scan <= r.last; ++scan) {
            // 0 means that the key has no code; waitInput passes over such keys and goes on
            // waiting.
            EXPECT_EQ(screen::extendedKeyCode(std::uint8_t(scan)), 0) << "scan code " << scan;
        }
    }
}

TEST(MouseCodes, ThresholdsAndOrder) {
    struct Case {
        const char* what;
        // With a threshold T, left counts from column 39 - T but right only from 39 + T + 2. For T
        // = 3 that is column 36 or 44, and 43 still gives nothing.
        int column, row, buttons, columnThreshold, code;
    };
    // Readings are 0-based; waitInput centres the pointer at column 39, row 12.
    const Case cases[] = {
        {"centred", 39, 12, 0, 1, 0},
        {"one row up", 39, 11, 0, 1, 128},
        {"one row down", 39, 13, 0, 1, 0},
        {"two rows down", 39, 14, 0, 1, 0},
        {"three rows down", 39, 15, 0, 1, 129},
        {"one column left", 38, 12, 0, 1, 130},
        {"one column right", 40, 12, 0, 1, 0},
        {"two columns right", 41, 12, 0, 1, 0},
        {"three columns right", 42, 12, 0, 1, 131},
        {"three left, threshold 3", 37, 12, 0, 3, 0},
        {"three left, threshold 3", 36, 12, 0, 3, 130},
        {"four right, threshold 3", 43, 12, 0, 3, 0},
        {"five right, threshold 3", 44, 12, 0, 3, 131},
        {"down before right", 44, 15, 0, 1, 129},
        {"up before left", 30, 11, 0, 1, 128},
        {"right before left", 42, 12, 0, 1, 131},
        {"left button", 39, 12, 1, 1, 133},
        {"right button", 39, 12, 2, 1, 132},
        {"both buttons", 39, 12, 3, 1, 0},
        {"movement replaces a button", 39, 11, 1, 1, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << ": column " << c.column << " row " << c.row
                                        << " buttons " << c.buttons);
        screen::InputState state;
        // Rows follow the same rule with a threshold of 1: up counts from row 11, down only from
        // row 15. Rows are looked at before columns, and movement before buttons.
        state.mouseRowThreshold = 1;
        state.mouseColumnThreshold = std::int16_t(c.columnThreshold);
        EXPECT_EQ(screen::mouseCode({c.buttons, c.column, c.row}, state), c.code);
    }
}

// Input as a terminal sends it, fed to the keyboard. Mouse reports move the pointer by
// their distance from the report before, so every report is made from the place of the
// last one.
class WaitInput : public ::testing::Test {
protected:
    void SetUp() override {
        startScreenForTests();
        useMouse(false);
    }
    // The threshold belongs to the shared input state, so a value set by one test would otherwise
    // decide the movements in the next.
    void TearDown() override { screen::inputState().mouseColumnThreshold = 1; }

    // The platform's mouse is switched first and then detected, so that the screen functions take
    // note of the change.
    static void useMouse(bool present) {
        platform::mouseEnableForTests(present);
        screen::detectMouse();
    }
    static void feed(const std::string& bytes) { platform::feedInput(bytes.data(), bytes.size()); }
    // Feeds all the bytes but returns only the first code; what is left over stays for the next
    // waitInput.
    static std::uint8_t waitFor(const std::string& bytes) {
        feed(bytes);
        return screen::waitInput();
    }
    // Builds an xterm mouse report in the SGR form: the button code, the column and the row, then
    // M for a press or a movement and m for a release.
    static std::string report(int code, char final) {
        return "\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";" +
               std::to_string(row) + final;
    }
    // A motion report; the first one a test sends only marks the place.
    static std::string moveBy(int columns, int rows) {
        // The new place is stored before it is reported, so later presses and releases come from
        // where the pointer now is. Code 35 is a movement with no button held.
        column += columns;
        row += rows;
        return report(35, 'M');
    }
    static std::string press(int button) { return report(button, 'M'); }
    static std::string release(int button) { return report(button, 'm'); }

    // Shared by all the tests and never reset, so a test starts wherever the one before it left
    // the pointer.
    static inline int column = 41, row = 13;
};

TEST_F(WaitInput, Keys) {
    struct Case {
        const char* key;
        std::string bytes;
        int code;
        bool extended;
    };
    // The typed 133 is the letter a with a grave accent, sent as two UTF-8 bytes and turned into
    // its single byte in code page 437. A lone \x1b counts as Esc because nothing follows it.
    const Case cases[] = {
        {"a", "a", 'a', false},
        {"Enter", "\r", 13, false},
        {"Esc", "\x1b", 27, false},
        {"a typed 133", "\xC3\xA0", 133, false},
        {"Shift-Tab", "\x1b[Z", 143, true},
        {"Ctrl-F11", "\x1b[23;5~", 143, true},
        {"Alt-F12", "\x1b[24;3~", 146, true},
        {"Up", "\x1b[A", 200, true},
        {"Ctrl-End", "\x1b[1;5F", 245, true},
        {"Alt-Z", "\x1bz", 172, true},
        {"F1", "\x1bOP", 187, true},
    };
    // A key must give the same code and flag whether or not a mouse is present.
    for (bool mouse : {false, true}) {
        useMouse(mouse);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.key << (mouse ? ", with a mouse" : ""));
            EXPECT_EQ(waitFor(c.bytes), c.code);
            EXPECT_EQ(screen::inputState().lastKeyExtended, c.extended);
            // A sequence taken only in part would leave bytes behind that turn up as false keys in
            // the next case.
            EXPECT_TRUE(platform::inputEnded()) << "all of the key was taken";
        }
    }
}

TEST_F(WaitInput, KeysOfNoUseAreDropped) {
    // Ctrl-Up (scan code 141), Alt-Up (152), Alt-Enter (28), Alt-comma (51), Ctrl-@ (3).
    screen::inputState().lastKeyExtended = false;
    // The zero byte is added as a character because a string made from a literal would end at it.
    // One call must pass over all five keys and return the x.
    EXPECT_EQ(waitFor(std::string("\x1b[1;5A\x1b[1;3A\x1b\r\x1b,") + '\0' + "x"), 'x');
    // The flag must describe the returned key, not one of the special keys dropped before it.
    EXPECT_FALSE(screen::inputState().lastKeyExtended);
}

TEST_F(WaitInput, EndOfInputGivesEscForever) {
    for (bool mouse : {false, true}) {
        useMouse(mouse);
        SCOPED_TRACE(mouse ? "with a mouse" : "without a mouse");
        // With nothing to read the wait returns Esc instead of blocking, and the second call does
        // the same. The flag stays false, as for a typed Esc.
        EXPECT_EQ(waitFor(""), 27);
        EXPECT_EQ(screen::waitInput(), 27);
        EXPECT_FALSE(screen::inputState().lastKeyExtended);
    }
}

TEST_F(WaitInput, LeftButtonAndATyped133AreToldApart) {
    useMouse(true);
    // moveBy(0, 0) marks the place, so the press that follows is not taken for a movement.
    EXPECT_EQ(waitFor(moveBy(0, 0) + press(0)), 133);
    EXPECT_TRUE(screen::inputState().lastKeyExtended);
    // Held down, the button gives its code again.
    EXPECT_EQ(screen::waitInput(), 133);
    // The button is released first; still held, it would give its own 133 again and hide the typed
    // one.
    EXPECT_EQ(waitFor(release(0) + "\xC3\xA0"), 133);
    EXPECT_FALSE(screen::inputState().lastKeyExtended);
}

TEST_F(WaitInput, AClickWhoseReleaseCameAlongIsNotLost) {
    // A touchpad tap sends the press and the release together.
    useMouse(true);
    // All the reports are waiting before the first call, so by then the button is already up. The
    // press must still be returned, ahead of the key.
    EXPECT_EQ(waitFor(moveBy(0, 0) + press(0) + release(0) + "k"), 133);
    EXPECT_TRUE(screen::inputState().lastKeyExtended);
    EXPECT_EQ(screen::waitInput(), 'k');
}

TEST_F(WaitInput, Buttons) {
    useMouse(true);
    EXPECT_EQ(waitFor(moveBy(0, 0) + press(2)), 132);
    // The right button is still down from the step before, so pressing the left one makes it both.
    EXPECT_TRUE(screen::inputState().lastKeyExtended);
    // Both buttons together give nothing; the key that follows is taken.
    EXPECT_EQ(waitFor(press(0) + "k"), 'k');
    // Releasing the buttons gives no code of its own, so the wait goes on to the z.
    EXPECT_EQ(waitFor(release(0) + release(2) + "z"), 'z');
}

TEST_F(WaitInput, MovementFromTheCentre) {
    useMouse(true);
    struct Case {
        const char* what;
        int columns, rows, columnThreshold, code;
    };
    const Case cases[] = {
        {"one row up", 0, -1, 1, 128},
        {"one row down", 0, 1, 1, 0},
        {"two rows down", 0, 2, 1, 0},
        {"three rows down", 0, 3, 1, 129},
        {"one column left", -1, 0, 1, 130},
        {"two columns right", 2, 0, 1, 0},
        {"three columns right", 3, 0, 1, 131},
        {"two columns left, threshold 3", -2, 0, 3, 0},
        {"three columns left, threshold 3", -3, 0, 3, 130},
        {"four columns right, threshold 3", 4, 0, 3, 0},
        {"five columns right, threshold 3", 5, 0, 3, 131},
        {"down before right", 5, 3, 1, 129},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen::inputState().mouseColumnThreshold = std::int16_t(c.columnThreshold);
        // The pointer is centred again by every wait: a movement below the threshold
        // lets the key that follows through.
        std::string back = moveBy(0, 0);
        // The first report is built in a statement of its own because moveBy changes the shared
        // place, and C++ does not fix which operand of + is evaluated first. Without it the
        // distance could be measured from the wrong report.
        std::uint8_t code = waitFor(back + moveBy(c.columns, c.rows) + "k");
        if (c.code == 0) {
            // Two columns right at threshold 1 is too little, so the same call goes on to the key.
            // With three columns the movement is returned first, although the k was already there.
            EXPECT_EQ(code, 'k');
        } else {
            EXPECT_EQ(code, c.code);
            EXPECT_TRUE(screen::inputState().lastKeyExtended);
            EXPECT_EQ(screen::waitInput(), 'k') << "the key waits for the next call";
        }
    }
}

} // namespace
