#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "names.h"
#include "part_plan.h"

namespace pakpost::encoder {

// What every part of one encoding job shares.
struct JobFacts {
    std::string sourceName; // without its directory, letter case kept
    PartNames names;
    PartPlan plan;
    std::uint32_t dosTime = 0;             // modification time of the source
    std::optional<std::string> terminator; // extra last line, e.g. "/EX"
};

JobFacts makeJobFacts(std::string sourceName, const PartPlan& plan, std::uint32_t dosTime,
                      std::optional<std::string> terminator);

// Replaces out with the whole text of one part file; bytes are the part's input bytes.
void renderPart(const JobFacts& job, unsigned part, std::span<const std::uint8_t> bytes,
                std::string& out);

} // namespace pakpost::encoder
