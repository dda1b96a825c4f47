// runSwapped: the image goes out and comes back byte for byte, the child really gets
// the memory, the swap file is there while the child runs, and the control block
// carries the path and the tail as DOS wants them.
#include <cstring>
#include <fstream>

#include "platform/process/exec.h"
#include "swap_fixture.h"
#include "swapexec/control_block.h"

using namespace platform;

namespace {

// Exercises a swapped run from the parent's side: reserve sets aside a place in EMS or in a swap
// file, then runSwapped takes the image out, starts the child and brings the image back. The tests
// then compare checksums, the child's report and what controlBlock() still holds. A reservation
// must come first, since runSwapped without one returns 1 and starts nothing. The last test calls
// parseFileName alone, with no run.
constexpr std::uint32_t imageBytes = 600 * 1024;

// Anonymous resident memory of this process in KB, or -1 when the status file has no such line.
// The label is 8 characters long, so the number is read from offset 8.
long ownRssAnon() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("RssAnon:", 0) == 0) return std::atol(line.c_str() + 8);
    return -1;
}

// The parameter picks the medium: true reserves EMS, false a swap file.
class Run : public SwapTest, public ::testing::WithParamInterface<bool> {};

std::string mediumName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Ems" : "File"; }

} // namespace

INSTANTIATE_TEST_SUITE_P(Medium, Run, ::testing::Bool(), mediumName);

TEST_P(Run, TheImageComesBackByteForByte) {
    ASSERT_TRUE(reserve(imageBytes, GetParam()));
    // Without this check, a reservation that landed in the other medium could still pass the rest.
    ASSERT_EQ(swapExec().emsReserved, GetParam());
    std::uint64_t before = imageChecksum();
    for (int run = 0; run < 2; ++run) {   // each run writes the whole image out again
        EXPECT_EQ(runSwapped(swapChild(), "mark"), 0);
        EXPECT_EQ(childExitCode(), 0);
        EXPECT_EQ(imageChecksum(), before);
        EXPECT_EQ(controlBlock().medium, GetParam() ? 1 : 0);
    }
    // One line after two runs: the second report is expected to replace the first, not add to it.
    EXPECT_EQ(childReport(), "ran\n");
}

TEST_P(Run, TheChildSeesTheParentsMemoryGoneWhileItRuns) {
    ASSERT_TRUE(reserve(imageBytes, GetParam()));
    long before = ownRssAnon();
    ASSERT_EQ(runSwapped(swapChild(), "rss"), 0);
    long after = ownRssAnon();   // the image is back; whatever the run allocated is counted too
    ASSERT_EQ(childExitCode(), 0) << childReport();
    long during = std::atol(childReport().c_str());
    // Of the 600 KB image at least 500 KB must be gone, which leaves 100 KB for unrelated changes.
    EXPECT_GE(after - during, 500) << "KB resident before " << before << ", while the child ran " << during
                                   << ", after " << after;
}

TEST_F(SwapTest, TheSwapFileHoldsTheImageWhileTheChildRuns) {
    ASSERT_TRUE(reserve(imageBytes, false));
    std::string tail = std::string("swapfile ") + swapName + " " + std::to_string(swapExec().swapBytes);
    ASSERT_EQ(runSwapped(swapChild(), tail), 0);
    EXPECT_EQ(childExitCode(), 0) << childReport();
    EXPECT_EQ(childReport(), "present size " + std::to_string(imageBytes) + " hidden system\n");
}

TEST_P(Run, AMissingChildGivesStatusTwoWithTheMemoryWhole) {
    ASSERT_TRUE(reserve(imageBytes, GetParam()));
    std::uint64_t before = imageChecksum();
    // 3 + 66 + 12 = 81 characters, more than the 63 that the block keeps, so the stored path ends
    // within the P's.
    std::string path = "C:\\" + std::string(66, 'P') + "\\NOTHERE.EXE";
    std::string tail(200, 't');
    EXPECT_EQ(runSwapped(path, tail), 2);
    EXPECT_EQ(imageChecksum(), before);
    const SwapControlBlock& cb = controlBlock();
    EXPECT_EQ(std::strlen(cb.programPath), 63u);
    EXPECT_EQ(std::string(cb.programPath), path.substr(0, 63));
    // A count byte, 126 characters and the closing carriage return fill bytes 0 to 127.
    EXPECT_EQ(cb.commandTail[0], 126);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cb.commandTail + 1), 126), tail.substr(0, 126));
    EXPECT_EQ(cb.commandTail[127], 13);
}

TEST_F(SwapTest, ShortPathAndTailAreKeptWithTheirEnds) {
    ASSERT_TRUE(reserve(imageBytes, true));
    EXPECT_EQ(runSwapped(swapChild(), "mark c:file.zip"), 0);
    const SwapControlBlock& cb = controlBlock();
    EXPECT_EQ(std::string(cb.programPath), swapChild().substr(0, 63));
    std::string tail = "mark c:file.zip";
    EXPECT_EQ(cb.commandTail[0], tail.size());
    EXPECT_EQ(std::memcmp(cb.commandTail + 1, tail.data(), tail.size()), 0);
    // The tail has 15 characters, so the carriage return sits at index 16, right after the text.
    EXPECT_EQ(cb.commandTail[1 + tail.size()], 13);
    EXPECT_EQ(std::string(cb.deviceName), "EMMXXXX0");
    std::uint32_t copied = cb.imageBytes;   // a packed field: no reference to it
    EXPECT_EQ(copied, imageBytes);
    // The default FCBs: "MARK" on the current drive, then FILE.ZIP on drive C.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cb.fcb1), 12), std::string("\0MARK       ", 12));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cb.fcb2), 12), std::string("\3" "FILE    ZIP", 12));
}

TEST(FileControlBlock, NamesParseAsFunction29hParsesThem) {
    struct Case { const char* text; const char* fcb; };   // drive byte + 11 name characters
    // Drive 0 means none was named, 1 is A and 3 is C. Long parts are cut to 8 and 3 characters, a
    // star fills its part with question marks, leading separators are skipped, and a slash or
    // backslash ends the name, leaving blanks.
    Case cases[] = {
        {"", "\0           "},
        {"  file.zip", "\0FILE    ZIP"},
        {"a:longername.text", "\1LONGERNATEX"},
        {"*.p0?", "\0????????P0?"},
        {"/C", "\0           "},
        {";,=+x", "\0X          "},
        {"c:\\ham\\x", "\3           "},
    };
    for (const Case& c : cases) {
        // Left unset, so the zeros expected in bytes 12 to 15 have to come from parseFileName.
        std::uint8_t fcb[16];
        parseFileName(c.text, fcb);
        // The explicit length is needed because the drive byte can be zero, which would end a C
        // string at once.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(fcb), 12), std::string(c.fcb, 12)) << c.text;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(fcb + 12), 4), std::string(4, '\0'));
    }
}
