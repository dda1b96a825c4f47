#include "part_plan.h"

#include <algorithm>

#include "line_coding.h"

namespace pakpost::encoder {
namespace {

constexpr std::uint64_t partFileLine = 71; // a code line with room for line ends on the way
constexpr std::int64_t headerLines = 2;    // start and stop line of each part

std::uint64_t linesFor(std::uint64_t bytes) { return (bytes + lineBytes - 1) / lineBytes; }

// Input bytes a part of sizeOption bytes holds: whole code lines after the start and stop
// lines. Negative when the option cannot even hold those two.
std::int64_t bytesForOption(std::uint64_t sizeOption) {
    const auto lines = static_cast<std::int64_t>(sizeOption / partFileLine);
    return (lines - headerLines) * static_cast<std::int64_t>(lineBytes);
}

std::uint64_t bytesPerPart(std::uint64_t fileSize, std::uint64_t optionBytes) {
    std::uint64_t bytes = optionBytes;
    if (bytes == 0 || bytes > fileSize) bytes = fileSize;
    return std::min<std::uint64_t>(bytes, maxPartLines * lineBytes);
}

// The part count as the size rule gives it for a negative part size: the division truncates
// toward zero, as the refusal's figure does.
std::int64_t refusedPartCount(std::uint64_t fileSize, std::int64_t bytes) {
    return (static_cast<std::int64_t>(fileSize) + bytes - 1) / bytes;
}

} // namespace

PlanResult planParts(std::uint64_t fileSize, std::optional<std::uint64_t> sizeOption) {
    if (fileSize == 0) return {{}, PlanError::emptyFile};
    const std::int64_t optionBytes = sizeOption ? bytesForOption(*sizeOption) : 0;
    if (optionBytes < 0) return {{}, PlanError::noRoom, refusedPartCount(fileSize, optionBytes)};
    const std::uint64_t bytes = bytesPerPart(fileSize, static_cast<std::uint64_t>(optionBytes));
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
