#include "part_plan.hpp"

#include "line_coding.hpp"

#include <algorithm>

namespace pakpost::encoder {
namespace {

constexpr std::uint64_t kPartFileLine = 71; // a code line with room for line ends on the way
constexpr std::uint64_t kHeaderLines = 2;   // start and stop line of each part

std::uint64_t lines_for(std::uint64_t bytes) {
    return (bytes + kLineBytes - 1) / kLineBytes;
}

std::uint64_t bytes_per_part(std::uint64_t file_size, std::uint64_t size_option) {
    const std::uint64_t lines = size_option / kPartFileLine;
    std::uint64_t bytes = lines > kHeaderLines ? (lines - kHeaderLines) * kLineBytes : 0;
    if (bytes == 0 || bytes > file_size)
        bytes = file_size;
    return std::min<std::uint64_t>(bytes, kMaxPartLines * kLineBytes);
}

} // namespace

PlanResult plan_parts(std::uint64_t file_size, std::uint64_t size_option) {
    if (file_size == 0)
        return {{}, PlanError::empty_file};
    const std::uint64_t bytes = bytes_per_part(file_size, size_option);
    const std::uint64_t parts = (file_size + bytes - 1) / bytes;
    if (parts > kMaxParts)
        return {{}, PlanError::too_many_parts};
    PartPlan plan;
    plan.file_size = file_size;
    plan.part_bytes = static_cast<std::uint32_t>(bytes);
    plan.lines_per_part = static_cast<std::uint32_t>(lines_for(bytes));
    plan.parts = static_cast<std::uint32_t>(parts);
    return {plan, PlanError::none};
}

std::uint64_t part_offset(const PartPlan &plan, unsigned part) {
    return std::uint64_t{part - 1} * plan.part_bytes;
}

std::uint32_t part_length(const PartPlan &plan, unsigned part) {
    if (part < plan.parts)
        return plan.part_bytes;
    return static_cast<std::uint32_t>(plan.file_size - part_offset(plan, part));
}

std::uint32_t part_lines(const PartPlan &plan, unsigned part) {
    return static_cast<std::uint32_t>(lines_for(part_length(plan, part)));
}

} // namespace pakpost::encoder
