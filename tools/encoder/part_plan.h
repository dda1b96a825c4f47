#pragma once

#include <cstdint>
#include <optional>

namespace pakpost::encoder {

inline constexpr unsigned maxParts = 255;     // part numbers are two hexadecimal digits
inline constexpr unsigned maxPartLines = 512; // line numbers are kept in 9 bits

// How a file is cut into parts.
struct PartPlan {
    std::uint64_t fileSize = 0;
    std::uint32_t partBytes = 0;    // input bytes of every part but the last
    std::uint32_t linesPerPart = 0; // code lines of every part but the last
    std::uint32_t parts = 0;
};

// noRoom: the part size leaves less than nothing for code lines once the start and stop
// lines are counted (-sb below 142, -sb 0 included).
enum class PlanError { none, emptyFile, noRoom, tooManyParts };

struct PlanResult {
    PartPlan plan;
    PlanError error = PlanError::none;
    // With noRoom: the part count the size rule gives for the negative part size, which is
    // what the refusal names (e.g. -805 for 100,000 bytes at -sb 50).
    std::int64_t refusedParts = 0;
};

// sizeOption is the -sb value, the most bytes a part file should hold; without it a part
// holds as much as the format allows.
PlanResult planParts(std::uint64_t fileSize, std::optional<std::uint64_t> sizeOption);

// Offset of part (1-based) in the source file, and the bytes it encodes.
std::uint64_t partOffset(const PartPlan& plan, unsigned part);
std::uint32_t partLength(const PartPlan& plan, unsigned part);

// Code lines of the part: the last one may be shorter.
std::uint32_t partLines(const PartPlan& plan, unsigned part);

} // namespace pakpost::encoder
