#pragma once

#include "names.hpp"
#include "part_plan.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace pakpost::encoder {

// What every part of one encoding job shares.
struct JobFacts {
    std::string source_name; // without its directory, letter case kept
    PartNames names;
    PartPlan plan;
    std::uint32_t dos_time = 0;            // modification time of the source
    std::optional<std::string> terminator; // extra last line, e.g. "/EX"
};

JobFacts make_job_facts(std::string source_name, const PartPlan &plan, std::uint32_t dos_time,
                        std::optional<std::string> terminator);

// Replaces out with the whole text of one part file; bytes are the part's input bytes.
void render_part(const JobFacts &job, unsigned part, std::span<const std::uint8_t> bytes,
                 std::string &out);

} // namespace pakpost::encoder
