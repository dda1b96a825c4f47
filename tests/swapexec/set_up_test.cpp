// reserveSwapSpace: the size of the image, the choice between EMS and the swap file,
// the free-space rule, and the set-up that works once.
#include "swap_fixture.h"

#include "platform/ascii.h"
#include "platform/memory/internal/memory_state.h"
#include "platform/memory/internal/test_hooks.h"

using namespace platform;

// The page count is rounded up: 16384 bytes fill one page exactly, 16385 need a second, and 614400
// bytes are 37.5 pages and so take 38.
TEST(SwapRules, EmsPagesAreWholeSixteenKilobytePages) {
    struct Case { std::int32_t bytes; std::uint16_t pages; };
    Case cases[] = {{1, 1}, {16383, 1}, {16384, 1}, {16385, 2}, {3 * 16384, 3}, {3 * 16384 + 1, 4}, {614400, 38}};
    for (const Case& c : cases) EXPECT_EQ(emsPagesFor(c.bytes), c.pages) << c.bytes;
}

// Room equal to the image is refused; one byte more is enough. The free amount is signed, so -1
// must count as no room, and 2147483647, the largest value of the type, must still compare as
// plenty.
TEST(SwapRules, FreeSpaceMustBeStrictlyGreater) {
    struct Case { std::int32_t freeBytes, swapBytes; bool fits; };
    Case cases[] = {{614400, 614400, false}, {614401, 614400, true}, {614399, 614400, false},
                    {-1, 614400, false}, {2147483647, 614400, true}};
    for (const Case& c : cases) EXPECT_EQ(swapFileFits(c.freeBytes, c.swapBytes), c.fits) << c.freeBytes;
}

// Only a colon in second place makes a drive, and a letter before it comes back in upper case.
// Every other name, the empty one included, gets the default passed as the second argument, here
// 'C'.
TEST(SwapRules, TheDriveComesFromALeadingLetterAndColon) {
    struct Case { const char* name; char drive; };
    Case cases[] = {
        {"12345678.SWP", 'C'}, {"D:12345678.SWP", 'D'}, {"d:\\TMP\\X.SWP", 'D'}, {"a:", 'A'},
        {"\\TMP\\A:B", 'C'},        // the first colon is not the second character
        {"AB:X.SWP", 'C'}, {":X.SWP", 'C'}, {"", 'C'},
        {"1:X.SWP", '1'},           // taken as it is; no such drive then
    };
    for (const Case& c : cases) EXPECT_EQ(swapFileDrive(c.name, 'C'), c.drive) << c.name;
}

TEST_F(SwapTest, ExactPagesAreReservedInEms) {
    // An image of exactly five pages takes five; one byte more takes a sixth, so `extra` is both
    // the odd byte and the additional page in the count of free pages.
    for (std::uint32_t extra : {0u, 1u}) {
        ASSERT_TRUE(reserveSwapSpace(imageStart() + 5 * 16384 + extra, swapName));
        EXPECT_TRUE(swapExec().emsReserved);
        EXPECT_FALSE(swapExec().fileReserved);
        EXPECT_EQ(swapExec().swapBytes, std::int32_t(5 * 16384 + extra));
        EXPECT_NE(swapExec().emsFrame, 0);
        EXPECT_EQ(emsFreePages(), emsFreeAtStart - 5 - extra);
        releaseSwapSpace();
        EXPECT_EQ(emsFreePages(), emsFreeAtStart);
        installSwapExec();
    }
    EXPECT_FALSE(swapFileThere());
}

TEST_F(SwapTest, ASecondSetUpFailsAndKeepsTheFirst) {
    ASSERT_TRUE(reserve(100000, true));
    std::uint16_t handle = swapExec().emsHandle;
    EXPECT_FALSE(reserveSwapSpace(heapTop(), swapName));
    EXPECT_TRUE(swapExec().emsReserved);
    EXPECT_EQ(swapExec().emsHandle, handle);
    EXPECT_EQ(swapExec().swapBytes, 100000);
    releaseSwapSpace();
    installSwapExec();

    // The block that reserve() filled is still allocated, so heapTop() still bounds an image of
    // the same size. Calling reserve() again would overwrite `pattern`, and TearDown could no
    // longer free the first block.
    swapExec().emsAllowed = false;
    ASSERT_TRUE(reserveSwapSpace(heapTop(), swapName));
    std::uint16_t file = swapExec().swapHandle;
    // A different name is used so that a file made by the refused call would show up in the
    // directory.
    EXPECT_FALSE(reserveSwapSpace(heapTop(), "OTHER.SWP"));
    EXPECT_TRUE(swapExec().fileReserved);
    EXPECT_EQ(swapExec().swapHandle, file);
    EXPECT_FALSE(std::filesystem::exists(dir / "OTHER.SWP"));
}

TEST_F(SwapTest, TheSwapFileIsMadeEmptyHiddenAndSystemInTheCurrentDirectory) {
    ASSERT_TRUE(reserve(200000, false));
    EXPECT_TRUE(swapExec().fileReserved);
    EXPECT_FALSE(swapExec().emsReserved);
    EXPECT_EQ(swapExec().swapBytes, 200000);
    ASSERT_TRUE(swapFileThere());
    // Reserving records 200000 bytes in swapBytes but writes none of them: the file has length 0
    // at this point.
    EXPECT_EQ(std::filesystem::file_size(dir / swapName), 0u);
    DosResult<std::uint8_t> attr = getAttributes(swapName);
    ASSERT_TRUE(attr.ok());
    // Masking with the two bits lets the file carry other attributes as well without failing the
    // test.
    EXPECT_EQ(attr.value & (attrHidden | attrSystem), attrHidden | attrSystem);
}

TEST_F(SwapTest, EmsWithoutAPageFrameOrRoomFallsBackToTheFile) {
    memoryState().ems.failFrame = true;
    ASSERT_TRUE(reserve(100000, true));
    EXPECT_FALSE(swapExec().emsReserved);
    EXPECT_TRUE(swapExec().fileReserved);
    EXPECT_EQ(emsFreePages(), emsFreeAtStart) << "the pages were given back";
    releaseSwapSpace();
    installSwapExec();
    memoryState().ems.failFrame = false;

    std::uint16_t hog = 0;
    // Leaves two pages free, while 100000 bytes need seven (six pages hold only 98304), so this
    // time EMS fails for lack of room and not for lack of a frame.
    ASSERT_EQ(emsAllocatePages(std::uint16_t(emsFreePages() - 2), hog), 0);
    EXPECT_TRUE(reserveSwapSpace(heapTop(), swapName));
    EXPECT_TRUE(swapExec().fileReserved);
    // Must come before TearDown, which compares the free pages with the count taken in SetUp.
    emsReleaseHandle(hog);
}

TEST_F(SwapTest, RefusalsLeaveNothingReserved) {
    // With EMS off, a bad file name has nothing to fall back on, so each of the name cases must
    // end in a refusal.
    swapExec().emsAllowed = false;
    struct Case { const char* what; const void* last; const char* name; };
    std::uint8_t* top = heapTop();
    // The size is the distance from imageStart(), so the first two cases give 0 and -1 bytes with
    // a good name; the other three have a good size and fail on the name alone.
    Case cases[] = {
        {"image of 0 bytes", imageStart(), swapName},
        {"last address below the image", imageStart() - 1, swapName},
        {"empty name and no EMS", top, ""},
        {"a drive that does not exist", top, "Q:12345678.SWP"},
        {"a directory that does not exist", top, "NOSUCH\\12345678.SWP"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(reserveSwapSpace(c.last, c.name)) << c.what;
        EXPECT_FALSE(swapExec().fileReserved || swapExec().emsReserved) << c.what;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path));
    // The lower-case drive letter of the current drive is that drive.
    std::string named = std::string(1, platform::asciiLower(currentDrive())) + ":" + swapName;
    // No installSwapExec() comes between the refusals and this call: a refused set-up must not use
    // up the one that is allowed.
    EXPECT_TRUE(reserveSwapSpace(top, named));
    EXPECT_TRUE(swapFileThere());
}
