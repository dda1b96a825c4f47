#pragma once

#include <cstdint>

namespace pakpost::encoder {

inline constexpr unsigned kMaxParts = 255;     // part numbers are two hexadecimal digits
inline constexpr unsigned kMaxPartLines = 512; // line numbers are kept in 9 bits

// How a file is cut into parts.
struct PartPlan {
    std::uint64_t file_size = 0;
    std::uint32_t part_bytes = 0;     // input bytes of every part but the last
    std::uint32_t lines_per_part = 0; // code lines of every part but the last
    std::uint32_t parts = 0;
};

enum class PlanError { none, empty_file, too_many_parts };

struct PlanResult {
    PartPlan plan;
    PlanError error = PlanError::none;
};

// size_option is the -sb value, the most bytes a part file should hold; 0 means no limit
// beyond the largest part the format allows.
PlanResult plan_parts(std::uint64_t file_size, std::uint64_t size_option);

// Offset of part (1-based) in the source file, and the bytes it encodes.
std::uint64_t part_offset(const PartPlan &plan, unsigned part);
std::uint32_t part_length(const PartPlan &plan, unsigned part);

// Code lines of the part: the last one may be shorter.
std::uint32_t part_lines(const PartPlan &plan, unsigned part);

} // namespace pakpost::encoder
