// The keyboard buffer and the mouse driver, driven by fed bytes as tests and scripted
// input drive the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/internal/test_hooks.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/mouse.h"
#include "platform/terminal/video.h"

using namespace platform;

namespace {

void feed(const std::string& bytes) { feedInput(bytes.data(), bytes.size()); }

std::vector<int> readAll() {
    std::vector<int> keys;
    while (!inputEnded()) keys.push_back(readKey());
    return keys;
}

struct Pointer {
    std::uint16_t buttons, x, y;
};
Pointer pointer() {
    Pointer p{};
    mouseReadState(p.buttons, p.x, p.y);
    return p;
}

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        initVideo();
        video().rows = 25;
        readAll();
        mouseEnableForTests(true);
        mouseReset();
        mousePressCount(0);
        mousePressCount(1);
    }
};

TEST_F(Input, ExtendedKeysComeAsZeroAndTheScanCode) {
    feed("a\033[A\033[23;5~\r");
    EXPECT_TRUE(keyPressed());
    EXPECT_EQ(readAll(), (std::vector<int>{'a', 0, 72, 0, 137, 13}));
}

TEST_F(Input, TheEndOfInputGivesEscAgainAndAgain) {
    feed("x");
    EXPECT_FALSE(inputEnded());
    EXPECT_EQ(readKey(), 'x');
    EXPECT_TRUE(inputEnded());
    EXPECT_TRUE(keyPressed());   // so that a polling loop reads the Esc and ends
    for (int i = 0; i < 3; ++i) EXPECT_EQ(readKey(), 27);
    feed("y");                   // more input is more input
    EXPECT_FALSE(inputEnded());
    EXPECT_EQ(readKey(), 'y');
}

TEST_F(Input, EachFedPieceIsABurstOfItsOwn) {
    feed("\033");                // Esc typed on its own ...
    feed("[A");                  // ... and then two characters
    feed("\033[A");              // a sequence in one piece is a key
    feed("\033x");
    EXPECT_EQ(readAll(), (std::vector<int>{27, '[', 'A', 0, 72, 0, 45}));
}

TEST_F(Input, ThePointerMovesByTheDistanceReported) {
    mouseSetPosition(319, 103);
    feed("\033[<35;70;20M");     // the first report only marks where the terminal's pointer is
    Pointer p = pointer();
    EXPECT_EQ(p.x, 319);
    EXPECT_EQ(p.y, 103);
    feed("\033[<35;70;18M");     // two rows up
    p = pointer();
    EXPECT_EQ(p.x, 319);
    EXPECT_EQ(p.y, 103 - 16);
    mouseSetPosition(319, 103);  // placing it again only sets it
    feed("\033[<35;75;18M");     // five columns right
    p = pointer();
    EXPECT_EQ(p.x, 319 + 40);
    EXPECT_EQ(p.y, 103);
    EXPECT_EQ(p.buttons, 0);
}

TEST_F(Input, AWheelStepMovesThreeRows) {
    mouseSetPosition(319, 103);
    feed("\033[<64;40;13M");
    EXPECT_EQ(pointer().y, 103 - 24);
    feed("\033[<65;40;13M\033[<65;40;13M");
    EXPECT_EQ(pointer().y, 103 + 24);
}

TEST_F(Input, ThePointerStaysOnTheScreen) {
    mouseSetPosition(0, 0);
    feed("\033[<35;50;20M\033[<35;1;1M");
    Pointer p = pointer();
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    feed("\033[<35;1;1M\033[<35;200;100M");
    p = pointer();
    EXPECT_EQ(p.x, 639);
    EXPECT_EQ(p.y, 25 * 8 - 1);
}

TEST_F(Input, ButtonsAndPressCounts) {
    feed("\033[<0;40;13M");
    EXPECT_EQ(pointer().buttons, 1);
    feed("\033[<2;40;13M");
    EXPECT_EQ(pointer().buttons, 3);
    feed("\033[<0;40;13m");
    EXPECT_EQ(pointer().buttons, 2);
    feed("\033[<2;40;13m\033[<2;40;13M\033[<2;40;13m");
    EXPECT_EQ(pointer().buttons, 2);    // a press is seen held once, even with its release
    EXPECT_EQ(pointer().buttons, 0);
    EXPECT_EQ(mousePressCount(0), 1);
    EXPECT_EQ(mousePressCount(0), 0);   // counted since the last ask
    EXPECT_EQ(mousePressCount(1), 2);
    feed("\033[<1;40;13M");             // the middle button is button 2
    EXPECT_EQ(mousePressCount(2), 1);
    EXPECT_EQ(pointer().buttons, 4);
}

// A tap sends the press and its release in one read; a look at the keyboard before the
// next look at the mouse takes both, and the press is still seen held once.
TEST_F(Input, ATapIsSeenHeldAfterALookAtTheKeyboard) {
    feed("\033[<0;40;13M\033[<0;40;13m");
    keyPressed(); // a look at the keyboard, whatever it finds
    EXPECT_EQ(pointer().buttons, 1);
    EXPECT_EQ(pointer().buttons, 0);
    EXPECT_EQ(mousePressCount(0), 1);
}

TEST_F(Input, KeysAndMouseActionsKeepTheirOrder) {
    feed("a\033[<0;40;13Mb");
    EXPECT_EQ(pointer().buttons, 0);    // the click comes after the key still waiting
    EXPECT_EQ(readKey(), 'a');
    EXPECT_EQ(pointer().buttons, 1);
    EXPECT_EQ(readKey(), 'b');
}

TEST_F(Input, ResetTellsWhetherTheMouseIsThere) {
    EXPECT_TRUE(mouseVectorInstalled());
    EXPECT_EQ(mouseReset(), 0xFFFF);
    Pointer p = pointer();
    EXPECT_EQ(p.x, 320);
    EXPECT_EQ(p.y, 100);
    mouseEnableForTests(false);
    EXPECT_FALSE(mouseVectorInstalled());
    EXPECT_EQ(mouseReset(), 0);
    feed("\033[<0;40;13Mz");            // reports without a mouse are dropped
    EXPECT_EQ(readKey(), 'z');
    EXPECT_EQ(pointer().buttons, 0);
}

} // namespace
