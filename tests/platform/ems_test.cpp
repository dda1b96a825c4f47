// Expanded memory: allocation, mapping through the page frame, save and restore of a
// handle's page map, and the driver's error codes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dosfs/dos_files.h"
#include "platform/memory/ems.h"
#include "platform/memory/internal/memory_state.h"
#include "platform/memory/internal/test_hooks.h"
#include "support/run_program.h"

using namespace platform;

namespace {

// Drives the expanded memory calls from allocation to release: pages go to a handle, are mapped
// into the frame's four physical pages, written or read there, and given back. The fixture
// initialises the memory before a test and compares the free page count after it, so a test has to
// release what it takes. Tests that force failures set fields in the shared memoryState() and put
// them back before they go on. With PAKPOST_EMS=0 the fixture's tests are skipped, and the last
// test covers that case in a child process.
bool turnedOff() {
    const char* v = std::getenv("PAKPOST_EMS");
    // Only the exact text "0" counts; unset, empty or "00" leaves the memory on. The null test
    // comes first because a std::string can't be built from a null pointer.
    return v && std::string(v) == "0";
}

class Ems : public ::testing::Test {
protected:
    void SetUp() override {
        if (turnedOff()) GTEST_SKIP() << "expanded memory is turned off in this run";
        initExpandedMemory();
        freeAtStart = emsFreePages();
    }
    void TearDown() override {
        // TearDown runs even after SetUp skipped, when freeAtStart was never taken, so the
        // comparison is left out then.
        if (!turnedOff()) {
            EXPECT_EQ(emsFreePages(), freeAtStart) << "a test kept pages";
        }
    }
    std::uint16_t allocate(std::uint16_t pages) {
        std::uint16_t handle = 0;
        // EXPECT, not ASSERT: a fatal assertion can't be used in a function that returns a value.
        // After a failed allocation the test goes on with whatever handle holds.
        EXPECT_EQ(emsAllocatePages(pages, handle), 0);
        return handle;
    }
    std::uint16_t freeAtStart = 0;
};

// Each page marked with its own text, read back through physical page `physical`.
std::string textIn(int physical) { return reinterpret_cast<const char*>(emsFrameAddress() + physical * emsPageBytes); }
void putText(int physical, const std::string& text) {
    // The terminating zero is copied too, as textIn reads up to it; otherwise the tail of a longer
    // earlier text would show.
    std::memcpy(emsFrameAddress() + physical * emsPageBytes, text.c_str(), text.size() + 1);
}

} // namespace

TEST_F(Ems, DefaultSizeIsFourMegabytesWithAFrame) {
    EXPECT_TRUE(emsEnabled());
    // 4096 KB in pages of 16 KB makes 256 pages.
    EXPECT_EQ(emsTotalPages(), 4096 / 16);
    std::uint16_t segment = 0;
    EXPECT_EQ(emsGetPageFrame(segment), 0);
    EXPECT_NE(segment, 0);
    DosResult<std::uint16_t> device = openFile("EMMXXXX0", OpenMode::readWrite);
    EXPECT_TRUE(device.ok());
    if (device.ok()) closeFile(device.value);
}

TEST_F(Ems, TheFrameCanBeMadeToFail) {
    memoryState().ems.failFrame = true;
    // Starts nonzero so that the check for 0 shows the failing call itself clears it.
    std::uint16_t segment = 0xE000;
    EXPECT_NE(emsGetPageFrame(segment), 0);
    EXPECT_EQ(segment, 0);
    memoryState().ems.failFrame = false;
    EXPECT_EQ(emsGetPageFrame(segment), 0);
    EXPECT_NE(segment, 0);
}

TEST_F(Ems, LogicalPagesKeepTheirBytesAcrossMappings) {
    std::uint16_t a = allocate(3);
    std::uint16_t b = allocate(1);
    EXPECT_NE(a, b);
    EXPECT_EQ(emsFreePages(), freeAtStart - 4);
    const char* names[] = {"a0", "a1", "a2"};
    // All three texts go through physical page 0, each mapping displacing the one before, so they
    // last only if the bytes belong to the logical page.
    for (std::uint16_t page = 0; page < 3; ++page) {
        ASSERT_EQ(emsMapPage(a, 0, page), 0);
        putText(0, names[page]);
    }
    ASSERT_EQ(emsMapPage(b, 0, 0), 0);
    putText(0, "b0");
    // The same logical page seen through two physical pages at once.
    ASSERT_EQ(emsMapPage(a, 1, 1), 0);
    ASSERT_EQ(emsMapPage(a, 3, 1), 0);
    EXPECT_EQ(textIn(1), "a1");
    // Written through physical page 3 and read through 1 with no mapping in between: both must
    // show the same storage, not copies.
    putText(3, "a1 again");
    EXPECT_EQ(textIn(1), "a1 again");
    ASSERT_EQ(emsMapPage(a, 2, 2), 0);
    ASSERT_EQ(emsMapPage(a, 0, 0), 0);
    EXPECT_EQ(textIn(0), "a0");
    EXPECT_EQ(textIn(2), "a2");
    ASSERT_EQ(emsMapPage(b, 1, 0), 0);
    EXPECT_EQ(textIn(1), "b0");
    EXPECT_EQ(emsReleaseHandle(a), 0);
    EXPECT_EQ(emsReleaseHandle(b), 0);
}

TEST_F(Ems, RestoreBringsBackTheSavedMapping) {
    std::uint16_t h = allocate(4);
    for (std::uint16_t page = 0; page < 4; ++page) {
        ASSERT_EQ(emsMapPage(h, std::uint8_t(page), page), 0);
        putText(page, "page " + std::to_string(page));
    }
    ASSERT_EQ(emsSavePageMap(h), 0);
    // Every physical page now shows logical page 3, so a restore that did nothing would leave
    // "page 3" everywhere.
    for (std::uint16_t physical = 0; physical < 4; ++physical) ASSERT_EQ(emsMapPage(h, std::uint8_t(physical), 3), 0);
    EXPECT_EQ(textIn(0), "page 3");
    ASSERT_EQ(emsRestorePageMap(h), 0);
    for (int physical = 0; physical < 4; ++physical) EXPECT_EQ(textIn(physical), "page " + std::to_string(physical));
    EXPECT_EQ(emsReleaseHandle(h), 0);
}

TEST_F(Ems, FailuresAnswerWithTheDriverCodes) {
    std::uint16_t h = allocate(2);
    std::uint16_t other = 0;
    struct Case { const char* what; std::uint8_t got, expected; };
    // The calls run while the array is built, in row order, and the rows depend on it: restore
    // fails before the save, the second save fails while the first is held, and the restore then
    // succeeds. The two pages held by h keep the free count below the total: with 254 of 256 free,
    // asking for 255 gives 0x88, not 0x87.
    Case cases[] = {
        {"allocate 0 pages", emsAllocatePages(0, other), 0x89},
        {"allocate more than there are", emsAllocatePages(std::uint16_t(emsTotalPages() + 1), other), 0x87},
        {"allocate more than are free", emsAllocatePages(std::uint16_t(emsFreePages() + 1), other), 0x88},
        {"map a handle never given", emsMapPage(200, 0, 0), 0x83},
        {"map handle 0", emsMapPage(0, 0, 0), 0x83},
        {"map past the handle's pages", emsMapPage(h, 0, 2), 0x8A},
        {"map to physical page 4", emsMapPage(h, 4, 0), 0x8B},
        {"release a handle never given", emsReleaseHandle(200), 0x83},
        {"restore without a save", emsRestorePageMap(h), 0x8E},
        {"save", emsSavePageMap(h), 0x00},
        {"save twice", emsSavePageMap(h), 0x8D},
        {"restore", emsRestorePageMap(h), 0x00},
        {"save for a bad handle", emsSavePageMap(201), 0x83},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_EQ(emsReleaseHandle(h), 0);
    EXPECT_EQ(emsReleaseHandle(h), 0x83) << "a released handle is gone";
}

TEST_F(Ems, AllPagesCanBeHeldAndGivenBack) {
    std::uint16_t all = allocate(emsFreePages());
    EXPECT_EQ(emsFreePages(), 0);
    std::uint16_t more = 0;
    EXPECT_EQ(emsAllocatePages(1, more), 0x88);
    EXPECT_EQ(emsReleaseHandle(all), 0);
}

TEST_F(Ems, MappingsCanBeMadeToFail) {
    std::uint16_t h = allocate(2);
    // Counts the mappings that still succeed: the first passes, and later ones fail until -1 lifts
    // the limit.
    memoryState().ems.mapsBeforeFailure = 1;
    EXPECT_EQ(emsMapPage(h, 0, 0), 0);
    EXPECT_EQ(emsMapPage(h, 0, 1), 0x80);
    EXPECT_EQ(emsMapPage(h, 0, 1), 0x80);
    memoryState().ems.mapsBeforeFailure = -1;
    EXPECT_EQ(emsMapPage(h, 0, 1), 0);
    EXPECT_EQ(emsReleaseHandle(h), 0);
}

// A move reaches the same bytes that mapping the pages shows, also for a handle whose
// pages lie apart (those of a handle released in between); the page map stays.
TEST_F(Ems, AMoveReachesTheBytesThatMappingShows) {
    std::uint16_t first = allocate(2);
    std::uint16_t between = allocate(1);
    std::uint16_t second = allocate(1);
    ASSERT_EQ(emsReleaseHandle(between), 0);
    std::uint16_t h = allocate(3); // the page given back, then one after the others
    ASSERT_EQ(emsReleaseHandle(first), 0);
    ASSERT_EQ(emsMapPage(second, 1, 0), 0);
    // Marks physical page 1, which belongs to another handle, so that the last frame check can
    // tell whether the moves disturbed the map.
    std::memset(emsFrameAddress() + emsPageBytes, 0x5A, emsPageBytes);

    const std::uint32_t bytes = 2 * emsPageBytes + 100; // part of the last page
    std::string out(bytes, '\0');
    // i * 7 alone repeats in each 16 KB page, as 16384 * 7 is a multiple of 256. Adding the page
    // number makes the pages differ (they start with 0, 1 and 2), so swapped pages are noticed.
    for (std::uint32_t i = 0; i < bytes; ++i)
        out[i] = char(i * 7 + i / emsPageBytes);
    ASSERT_EQ(emsMoveToPages(h, out.data(), bytes), 0);
    for (std::uint16_t page = 0; page < 3; ++page) {
        ASSERT_EQ(emsMapPage(h, 0, page), 0);
        // Whole pages for 0 and 1, then the 100 bytes left for page 2.
        std::uint32_t n = std::min(emsPageBytes, bytes - page * emsPageBytes);
        EXPECT_EQ(std::memcmp(emsFrameAddress(), out.data() + page * emsPageBytes, n), 0)
            << "page " << page;
    }
    std::memset(emsFrameAddress(), 0xEE, 10); // logical page 2, through the frame
    std::string back(bytes, '\0');
    ASSERT_EQ(emsMoveFromPages(h, back.data(), bytes), 0);
    EXPECT_EQ(back.substr(0, 2 * emsPageBytes), out.substr(0, 2 * emsPageBytes));
    EXPECT_EQ(back.substr(2 * emsPageBytes, 10), std::string(10, '\xEE'));
    EXPECT_EQ(emsFrameAddress()[emsPageBytes + 7], 0x5A) << "the map of physical page 1 changed";

    // Four pages of data for a handle that owns three.
    std::string tooMuch(4 * emsPageBytes, 'x');
    EXPECT_EQ(emsMoveToPages(h, tooMuch.data(), std::uint32_t(tooMuch.size())), 0x8A);
    EXPECT_EQ(emsMoveToPages(0, out.data(), bytes), 0x83);
    EXPECT_EQ(emsReleaseHandle(h), 0);
    EXPECT_EQ(emsReleaseHandle(second), 0);
}

// Each page moved counts as a mapping: the failing page and those after it stay as they were.
TEST_F(Ems, AMoveStopsAtThePageThatCannotBeMapped) {
    std::uint16_t h = allocate(3);
    std::string zeros(3 * emsPageBytes, '\0');
    // Gives all three pages known contents, so untouched ones can be recognised afterwards.
    ASSERT_EQ(emsMoveToPages(h, zeros.data(), std::uint32_t(zeros.size())), 0);
    std::string ones(3 * emsPageBytes, '\1');
    memoryState().ems.mapsBeforeFailure = 1;
    EXPECT_EQ(emsMoveToPages(h, ones.data(), std::uint32_t(ones.size())), 0x80);
    // Lifted before reading back, since moving three pages out needs mappings as well.
    memoryState().ems.mapsBeforeFailure = -1;
    std::string back(3 * emsPageBytes, 'x');
    ASSERT_EQ(emsMoveFromPages(h, back.data(), std::uint32_t(back.size())), 0);
    EXPECT_EQ(back, std::string(emsPageBytes, '\1') + std::string(2 * emsPageBytes, '\0'));
    EXPECT_EQ(emsReleaseHandle(h), 0);
}

// PAKPOST_EMS=0 is read at start; this program runs itself again with it.
TEST(EmsTurnedOff, ThereIsNoDriver) {
    if (!turnedOff()) {
        char self[4096];
        // readlink adds no terminating zero; one byte is kept free for it.
        ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        ASSERT_GT(n, 0);
        self[n] = 0;
        // The child finds the variable set and takes the other branch, so it starts no further
        // child.
        ProgramRun run = runProgram({self, {"--gtest_filter=EmsTurnedOff.*"}, "", {"PAKPOST_EMS=0"}, {}, ""});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // The exit code alone could also be 0 if the filter matched no test, so the output must
        // show that one passed.
        EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
        return;
    }
    // This test doesn't use the fixture, so it initialises the memory itself.
    initExpandedMemory();
    EXPECT_FALSE(emsEnabled());
    EXPECT_FALSE(openFile("EMMXXXX0", OpenMode::readWrite).ok());
    // segment starts at 1 so that the final check proves the failed call set it to 0.
    std::uint16_t handle = 0, segment = 1;
    EXPECT_NE(emsAllocatePages(1, handle), 0);
    EXPECT_NE(emsGetPageFrame(segment), 0);
    EXPECT_EQ(segment, 0);
}
