// Part sizes away from the -sb 5000 the samples use: no limit, tiny limits, the 512-line cap,
// and the sizes that leave no room for a line.
#include "part_plan.h"

#include <gtest/gtest.h>

#include <optional>

namespace pakpost::encoder {
namespace {

// One file size and -sb value with the plan expected for it; lastLines counts the code lines of
// the last part, which may be shorter than the others.
struct PlanCase {
    const char* what;
    std::uint64_t size;
    std::optional<std::uint64_t> sizeOption; // nullopt: no -sb
    std::uint32_t partBytes;
    std::uint32_t linesPerPart;
    std::uint32_t parts;
    std::uint32_t lastLines;
};

// The rows fit a part of sizeOption / 71 - 2 code lines, each carrying 62 bytes: 5000 / 71 is 70,
// less 2 is 68 lines, or 4216 bytes. 100000 bytes at the cap fill three parts of 31744 and leave
// 4768, which take 77 lines.
const PlanCase planCases[] = {
    {"no -sb: one part up to the cap", 1000, std::nullopt, 1000, 17, 1, 17},
    {"no -sb: capped at 512 lines", 100000, std::nullopt, 31744, 512, 4, 77},
    {"huge -sb: capped as well", 1000000, 1000000000, 31744, 512, 32, 258},
    {"-sb just short of three lines: whole file", 1000, 212, 1000, 17, 1, 17},
    {"-sb of exactly two lines: whole file", 1000, 142, 1000, 17, 1, 17},
    {"one code line a part", 124, 213, 62, 1, 2, 1},
    {"last part exactly full", 2 * 4216, 5000, 4216, 68, 2, 68},
    {"last part one byte", 4216 + 1, 5000, 4216, 68, 2, 1},
    {"part larger than file", 3000, 5000, 3000, 49, 1, 49},
};

TEST(PartPlan, SizesAndCounts) {
    for (const PlanCase& c : planCases) {
        SCOPED_TRACE(c.what);
        const PlanResult result = planParts(c.size, c.sizeOption);
        ASSERT_EQ(result.error, PlanError::none);
        EXPECT_EQ(result.plan.partBytes, c.partBytes);
        EXPECT_EQ(result.plan.linesPerPart, c.linesPerPart);
        EXPECT_EQ(result.plan.parts, c.parts);
        EXPECT_EQ(partLines(result.plan, c.parts), c.lastLines);
        // The last part has to end exactly at the end of the file, or bytes would be lost or read
        // past it.
        EXPECT_EQ(partOffset(result.plan, c.parts) + partLength(result.plan, c.parts), c.size);
    }
}

// An empty file is reported as such even when -sb leaves no room for a line. 255 parts are the
// limit, so one byte more than 255 full parts is refused. The low 32 bits of 2^40 are zero, so a
// size cut to 32 bits would wrongly show up as an empty file.
TEST(PartPlan, Errors) {
    EXPECT_EQ(planParts(0, 5000).error, PlanError::emptyFile);
    EXPECT_EQ(planParts(0, 50).error, PlanError::emptyFile);
    EXPECT_EQ(planParts(255 * 31744, std::nullopt).error, PlanError::none);
    EXPECT_EQ(planParts(255 * 31744 + 1, std::nullopt).error, PlanError::tooManyParts);
    EXPECT_EQ(planParts(std::uint64_t{1} << 40, std::nullopt).error, PlanError::tooManyParts);
    EXPECT_EQ(planParts(255 * 62 + 1, 213).error, PlanError::tooManyParts);
}

struct NoRoomCase {
    std::uint64_t size;
    std::uint64_t sizeOption;
    std::int64_t refusedParts; // (size + B - 1) / B, truncated toward zero
};

// Below 71 a part is two lines short (B = -124), from 71 to 141 one line short (B = -62).
const NoRoomCase noRoomCases[] = {
    {100000, 50, -805},   {100000, 0, -805}, {100000, 70, -805}, {100000, 71, -1611},
    {100000, 141, -1611}, {1000, 1, -7},     {100, 50, 0},       {1, 141, 1},
};

// For 100000 bytes at -sb 50, B is -124 and 99875 / -124 truncates to -805. The last two rows give
// 0 and 1, so the error has to be told by noRoom and not by a negative count.
TEST(PartPlan, NoRoomForALine) {
    for (const NoRoomCase& c : noRoomCases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, -sb " << c.sizeOption);
        const PlanResult result = planParts(c.size, c.sizeOption);
        EXPECT_EQ(result.error, PlanError::noRoom);
        EXPECT_EQ(result.refusedParts, c.refusedParts);
    }
    EXPECT_EQ(planParts(1000, 142).error, PlanError::none);
}

} // namespace
} // namespace pakpost::encoder
