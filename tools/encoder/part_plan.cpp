#include "part_plan.h"

#include <algorithm>

#include "line_coding.h"

namespace pakpost::encoder {
namespace {

constexpr std::uint64_t partFileLine = 71; // a code line with room for line ends on the way
constexpr std::uint64_t headerLines = 2;   // start and stop line of each part

std::uint64_t linesFor(std::uint64_t bytes) { return (bytes + lineBytes - 1) / lineBytes; }

std::uint64_t bytesPerPart(std::uint64_t fileSize, std::uint64_t sizeOption) {
    const std::uint64_t lines = sizeOption / partFileLine;
    std::uint64_t bytes = lines > headerLines ? (lines - headerLines) * lineBytes : 0;
    if (bytes == 0 || bytes > fileSize) bytes = fileSize;
    return std::min<std::uint64_t>(bytes, maxPartLines * lineBytes);
}

} // namespace

PlanResult planParts(std::uint64_t fileSize, std::uint64_t sizeOption) {
    if (fileSize == 0) return {{}, PlanError::emptyFile};
    const std::uint64_t bytes = bytesPerPart(fileSize, sizeOption);
    const std::uint64_t parts = (fileSize + bytes - 1) / bytes;
    if (parts > maxParts) return {{}, PlanError::tooManyParts};
    PartPlan plan;
    plan.fileSize = fileSize;
    plan.partBytes = static_cast<std::uint32_t>(bytes);
    plan.linesPerPart = static_cast<std::uint32_t>(linesFor(bytes));
    plan.parts = static_cast<std::uint32_t>(parts);
    return {plan, PlanError::none};
}

std::uint64_t partOffset(const PartPlan& plan, unsigned part) {
    return std::uint64_t{part - 1} * plan.partBytes;
}

std::uint32_t partLength(const PartPlan& plan, unsigned part) {
    if (part < plan.parts) return plan.partBytes;
    return static_cast<std::uint32_t>(plan.fileSize - partOffset(plan, part));
}

std::uint32_t partLines(const PartPlan& plan, unsigned part) {
    return static_cast<std::uint32_t>(linesFor(partLength(plan, part)));
}

} // namespace pakpost::encoder
