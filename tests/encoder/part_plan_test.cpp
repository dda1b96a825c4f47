// Part sizes away from the -sb 5000 the samples use: no limit, tiny limits, the 512-line cap.
#include "part_plan.hpp"

#include <gtest/gtest.h>

namespace pakpost::encoder {
namespace {

struct PlanCase {
    const char *what;
    std::uint64_t size;
    std::uint64_t size_option;
    std::uint32_t part_bytes;
    std::uint32_t lines_per_part;
    std::uint32_t parts;
    std::uint32_t last_lines;
};

const PlanCase kPlanCases[] = {
    {"no -sb: one part up to the cap", 1000, 0, 1000, 17, 1, 17},
    {"no -sb: capped at 512 lines", 100000, 0, 31744, 512, 4, 77},
    {"huge -sb: capped as well", 1000000, 1000000000, 31744, 512, 32, 258},
    {"-sb below two lines: whole file", 1000, 100, 1000, 17, 1, 17},
    {"-sb of exactly two lines: whole file", 1000, 142, 1000, 17, 1, 17},
    {"one code line a part", 124, 213, 62, 1, 2, 1},
    {"last part exactly full", 2 * 4216, 5000, 4216, 68, 2, 68},
    {"last part one byte", 4216 + 1, 5000, 4216, 68, 2, 1},
    {"part larger than file", 3000, 5000, 3000, 49, 1, 49},
};

TEST(PartPlan, SizesAndCounts) {
    for (const PlanCase &c : kPlanCases) {
        SCOPED_TRACE(c.what);
        const PlanResult result = plan_parts(c.size, c.size_option);
        ASSERT_EQ(result.error, PlanError::none);
        EXPECT_EQ(result.plan.part_bytes, c.part_bytes);
        EXPECT_EQ(result.plan.lines_per_part, c.lines_per_part);
        EXPECT_EQ(result.plan.parts, c.parts);
        EXPECT_EQ(part_lines(result.plan, c.parts), c.last_lines);
        EXPECT_EQ(part_offset(result.plan, c.parts) + part_length(result.plan, c.parts), c.size);
    }
}

TEST(PartPlan, Errors) {
    EXPECT_EQ(plan_parts(0, 5000).error, PlanError::empty_file);
    EXPECT_EQ(plan_parts(255 * 31744, 0).error, PlanError::none);
    EXPECT_EQ(plan_parts(255 * 31744 + 1, 0).error, PlanError::too_many_parts);
    EXPECT_EQ(plan_parts(std::uint64_t{1} << 40, 0).error, PlanError::too_many_parts);
}

} // namespace
} // namespace pakpost::encoder
