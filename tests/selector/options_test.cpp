/*
 * Checks the default options for a colour and for a monochrome screen, and how start-up puts them
 * in place. defaultSelectorOptions returns a fresh record, while selectorOptions refers to the
 * shared one that initFileSelector fills. Tests of the shared record therefore call
 * startSelectorForTests first, and the one that changes the screen state puts it back.
 */
#include <gtest/gtest.h>

#include "platform/memory/memory.h"
#include "selector_support.h"

namespace {

struct Colours {
    std::uint8_t frameFg, frameBg, keyFg, listBg, fileFg, dirFg, cursorFg, cursorBg;
};

// Picks out the colours alone, so that two option records can be compared without regard to their
// other fields.
Colours coloursOf(const FileSelectorOptions& o) {
    return {o.frameFg, o.frameBg, o.keyFg, o.listBg, o.fileFg, o.dirFg, o.cursorFg, o.cursorBg};
}

bool operator==(const Colours& a, const Colours& b) {
    return a.frameFg == b.frameFg && a.frameBg == b.frameBg && a.keyFg == b.keyFg &&
           a.listBg == b.listBg && a.fileFg == b.fileFg && a.dirFg == b.dirFg &&
           a.cursorFg == b.cursorFg && a.cursorBg == b.cursorBg;
}

TEST(SelectorOptions, ColoursByAdapter) {
    // Foreground and background combine to the attributes seen on the screen: 7 on 1 is 0x17 for
    // the frame, 0 on 3 is 0x30 for the highlight.
    EXPECT_TRUE(coloursOf(defaultSelectorOptions(true)) == (Colours{7, 1, 14, 0, 15, 14, 0, 3}));
    EXPECT_TRUE(coloursOf(defaultSelectorOptions(false)) == (Colours{15, 0, 15, 0, 15, 7, 0, 7}));
}

TEST(SelectorOptions, StartUpDefaults) {
    FileSelectorOptions o = defaultSelectorOptions(true);
    EXPECT_EQ(o.preferredLeft, 0);
    EXPECT_EQ(o.preferredTop, 0);
    EXPECT_EQ(o.preferredRows, 0);
    EXPECT_EQ(o.attrMask, 0x31);
    EXPECT_EQ(o.frameStyle, 1);
    EXPECT_EQ(o.shortColumns, 5);
    EXPECT_EQ(o.zoomBottomRow, 25);
    EXPECT_EQ(o.startSortKey, 1);
    EXPECT_EQ(o.startAscending, 1);
    EXPECT_TRUE(o.allowEscape && o.startLong && o.showHeader && o.restoreScreen && o.allowHelp &&
                o.allowLayoutToggle && o.allowZoom && o.allowSorting && o.showDirectories &&
                o.allowTyping);
    EXPECT_FALSE(o.selectDirectories);
}

TEST(SelectorOptions, PlacedInTheDataSegmentWithTheMouseThreshold) {
    startSelectorForTests();
    auto* at = reinterpret_cast<std::uint8_t*>(&selectorOptions());
    std::uint8_t* segment = platform::memoryStart() + platform::residentBytes;
    EXPECT_GE(at, segment);
    // The end of the segment is exclusive, hence less-than here and greater-or-equal for the
    // start.
    EXPECT_LT(at, segment + platform::dataSegmentBytes);
    EXPECT_EQ(screen::inputState().mouseColumnThreshold, 3);
    EXPECT_TRUE(coloursOf(selectorOptions()) == coloursOf(defaultSelectorOptions(true)));
    // A second start-up keeps the same place.
    selectorOptions().frameStyle = 9;
    initFileSelector();
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(&selectorOptions()), at);
    // The 9 written before the second start-up is gone, so the defaults are filled in again
    // although the address stays.
    EXPECT_EQ(selectorOptions().frameStyle, 1);
}

TEST(SelectorOptions, MonochromeScreenTakesItsColours) {
    startSelectorForTests();
    screen::screenState().colorScreen = false;
    // The colours are chosen while the options are filled in, so the changed flag takes effect
    // only with this call.
    initFileSelector();
    EXPECT_TRUE(coloursOf(selectorOptions()) == coloursOf(defaultSelectorOptions(false)));
    // The screen state outlives the test, and later ones expect a colour screen.
    screen::screenState().colorScreen = true;
}

} // namespace
