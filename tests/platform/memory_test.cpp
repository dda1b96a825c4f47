// Conventional memory: the layout of the block, the data segment, the first-fit heap
// with its bookkeeping inside the block, page discarding and the DOS block resize.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/memory/internal/memory_state.h"
#include "platform/memory/internal/test_hooks.h"
#include "platform/memory/memory.h"

using namespace platform;

namespace {

class Memory : public ::testing::Test {
protected:
    void SetUp() override {
        initConventionalMemory();
        ASSERT_EQ(heapTop(), heapOrigin()) << "a test left blocks in the heap";
    }
    void TearDown() override { EXPECT_EQ(heapTop(), heapOrigin()) << "the heap is not empty again"; }
};

std::uint8_t* bytes(void* p) { return static_cast<std::uint8_t*>(p); }

} // namespace

TEST_F(Memory, BlockIsLaidOutAsTheProgramWas) {
    EXPECT_EQ(memoryBytes(), 640u * 1024);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memoryStart()) % std::uintptr_t(sysconf(_SC_PAGESIZE)), 0u);
    EXPECT_EQ(residentArea(), memoryStart());
    EXPECT_EQ(imageStart(), memoryStart() + 12272);
    EXPECT_EQ(heapOrigin(), imageStart() + dataSegmentBytes);
    EXPECT_EQ(memoryBlockParagraphs(), 640 * 1024 / 16);
}

TEST_F(Memory, DataSegmentRecordsAreZeroedAlignedAndApart) {
    struct Record { std::uint64_t a; char text[13]; };
    Record* first = placeInDataSegment<Record>();
    auto* byte = static_cast<std::uint8_t*>(dataSegmentAllocate(1, 1));
    Record* second = placeInDataSegment<Record>();
    for (Record* r : {first, second}) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(r) % alignof(Record), 0u);
        EXPECT_GE(bytes(r), imageStart());
        EXPECT_LE(bytes(r + 1), heapOrigin());
        EXPECT_EQ(r->a, 0u);
    }
    EXPECT_EQ(*byte, 0);
    EXPECT_GE(bytes(second), byte + 1);
    EXPECT_GE(byte, bytes(first + 1));
}

TEST_F(Memory, FirstFitReusesTheLowestHoleThatIsLargeEnough) {
    void* a = heapAllocate(100);
    void* b = heapAllocate(5000);
    void* c = heapAllocate(100);
    void* d = heapAllocate(3000);
    void* e = heapAllocate(100);
    ASSERT_TRUE(a && b && c && d && e);
    EXPECT_LT(a, b);
    EXPECT_LT(d, e);
    heapFree(b);
    heapFree(d);
    // Both holes fit 2000 bytes; the lower one is taken, and what is left of it next.
    void* f = heapAllocate(2000);
    EXPECT_EQ(f, b);
    void* g = heapAllocate(2000);
    EXPECT_GT(g, f);
    EXPECT_LT(g, c);
    // 4000 fits neither the rest of b's hole nor d's: it goes on top.
    void* h = heapAllocate(4000);
    EXPECT_GT(h, e);
    for (void* p : {a, c, e, f, g, h}) heapFree(p);
}

TEST_F(Memory, TopFollowsTheHighestBlockInUse) {
    void* a = heapAllocate(1000);
    void* b = heapAllocate(1000);
    std::uint8_t* afterB = heapTop();
    EXPECT_GE(afterB, bytes(b) + 1000);
    heapFree(a);
    EXPECT_EQ(heapTop(), afterB) << "a hole below the top leaves the top";
    heapFree(b);
    EXPECT_EQ(heapTop(), heapOrigin()) << "the hole below b joins the free space above";
}

TEST_F(Memory, NeighbouringHolesJoin) {
    void* a = heapAllocate(1000);
    void* b = heapAllocate(1000);
    void* c = heapAllocate(1000);
    void* guard = heapAllocate(16);
    heapFree(a);
    heapFree(c);
    heapFree(b);   // joins both neighbours
    void* big = heapAllocate(3000);
    EXPECT_EQ(big, a);
    heapFree(big);
    heapFree(guard);
}

TEST_F(Memory, MaxAvailIsTheLargestBlockThatCanBeHad) {
    EXPECT_EQ(heapMaxAvail(), heapMemAvail());
    std::uint32_t all = heapMaxAvail();
    EXPECT_GT(all, 500u * 1024);
    EXPECT_EQ(heapAllocate(all + 1), nullptr);
    void* p = heapAllocate(all);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(heapMaxAvail(), 0u);
    EXPECT_EQ(heapAllocate(1), nullptr);
    EXPECT_LE(bytes(p) + all, memoryStart() + memoryBytes());
    heapFree(p);

    // A hole below a block in use: the free bytes add up, the largest is one of them.
    void* low = heapAllocate(20000);
    void* high = heapAllocate(16);
    heapFree(low);
    EXPECT_GT(heapMemAvail(), heapMaxAvail());
    EXPECT_GE(heapMemAvail(), heapMaxAvail() + 20000);
    heapFree(high);
}

TEST_F(Memory, TheHeapStateTravelsWithTheImage) {
    void* keep = heapAllocate(3000);
    void* hole = heapAllocate(3000);
    void* top = heapAllocate(3000);
    heapFree(hole);
    std::vector<std::uint8_t> image(imageStart(), heapTop());
    std::uint32_t imageBytes = std::uint32_t(image.size());

    void* first = heapAllocate(1500);
    void* second = heapAllocate(9000);
    // Everything up to the old top back as it was: the two allocations are forgotten.
    std::memcpy(imageStart(), image.data(), imageBytes);
    EXPECT_EQ(heapAllocate(1500), first);
    EXPECT_EQ(heapAllocate(9000), second);
    for (void* p : {keep, top, first, second}) heapFree(p);
}

TEST_F(Memory, DiscardedPagesReadAsZeroAndTheirNeighboursStay) {
    auto page = std::uint32_t(sysconf(_SC_PAGESIZE));
    auto* p = bytes(heapAllocate(5 * page));
    std::memset(p, 0xA5, 5 * page);
    std::uint8_t* firstWhole = p + (page - reinterpret_cast<std::uintptr_t>(p) % page);   // after p, inside the block
    // From the middle of a page to the middle of another: only the whole pages between go.
    discardPages(firstWhole - 8, 2 * page + 16);
    EXPECT_EQ(firstWhole[-1], 0xA5);
    EXPECT_EQ(firstWhole[0], 0);
    EXPECT_EQ(firstWhole[2 * page - 1], 0);
    EXPECT_EQ(firstWhole[2 * page], 0xA5);
    heapFree(p);
}

TEST_F(Memory, TheBlockShrinksAndGrowsBackButNotBeyond) {
    std::uint16_t original = memoryBlockParagraphs();
    EXPECT_EQ(resizeMemoryBlock(767), DosError::none);
    EXPECT_EQ(memoryBlockParagraphs(), 767);
    EXPECT_EQ(resizeMemoryBlock(std::uint16_t(original + 1)), DosError::notEnoughMemory);
    EXPECT_EQ(resizeMemoryBlock(original), DosError::none);
    EXPECT_EQ(memoryBlockParagraphs(), original);

    memoryState().block.failNextResize = true;
    EXPECT_EQ(resizeMemoryBlock(767), DosError::notEnoughMemory);
    EXPECT_EQ(memoryBlockParagraphs(), original);
    EXPECT_EQ(resizeMemoryBlock(767), DosError::none) << "only the next resize fails";

    memoryState().block.failNextGrow = true;
    EXPECT_EQ(resizeMemoryBlock(700), DosError::none) << "a shrink is not a grow";
    EXPECT_EQ(resizeMemoryBlock(original), DosError::notEnoughMemory);
    EXPECT_EQ(resizeMemoryBlock(original), DosError::none);
}
