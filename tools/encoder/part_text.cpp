#include "part_text.hpp"

#include "line_coding.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

namespace pakpost::encoder {
namespace {

constexpr char kOpenMarker = '*';
constexpr char kStopMarker = static_cast<char>(0xDB);

void append_line(std::string &out, const std::array<char, kLineLength> &line) {
    out.append(line.data(), line.size());
    out += '\n';
}

void append_header_line(std::string &out, std::string_view text, char marker_end) {
    std::array<char, kLineLength> line;
    encode_header_line(text, marker_end, line);
    append_line(out, line);
}

std::string start_text(const JobFacts &job, unsigned part) {
    char text[kHeaderTextLength + 1];
    std::snprintf(text, sizeof text, " go_7+. %03u of %03u %-12s %07llu %04X %03X (7PLUS v2.2) ",
                  part, job.plan.parts, header_name(job.names).c_str(),
                  static_cast<unsigned long long>(job.plan.file_size),
                  part_lines(job.plan, part) * 64u, job.plan.lines_per_part);
    return text;
}

std::string name_text(const JobFacts &job) {
    std::string text = "/" + name_line_name(job.source_name) + "/";
    text.resize(std::max(text.size(), kHeaderTextLength), '/');
    return text;
}

std::string stop_text(const JobFacts &job, unsigned part) {
    char time[9];
    std::snprintf(time, sizeof time, "%08X", static_cast<unsigned>(job.dos_time));
    return " stop_7+. (" + stop_name(job.names, part, job.plan.parts) + ") [" + time + "]";
}

void append_code_lines(std::string &out, std::span<const std::uint8_t> bytes) {
    std::array<char, kLineLength> line;
    unsigned number = 0;
    for (std::size_t at = 0; at < bytes.size(); at += kLineBytes, ++number) {
        std::array<std::uint8_t, kLineBytes> chunk{}; // the last line is padded with zeros
        std::copy_n(bytes.begin() + at, std::min(kLineBytes, bytes.size() - at), chunk.begin());
        encode_code_line(chunk, number, line);
        append_line(out, line);
    }
}

} // namespace

JobFacts make_job_facts(std::string source_name, const PartPlan &plan, std::uint32_t dos_time,
                        std::optional<std::string> terminator) {
    JobFacts job;
    job.names = part_names(source_name);
    job.source_name = std::move(source_name);
    job.plan = plan;
    job.dos_time = dos_time;
    job.terminator = std::move(terminator);
    return job;
}

void render_part(const JobFacts &job, unsigned part, std::span<const std::uint8_t> bytes,
                 std::string &out) {
    out.clear();
    out.reserve((part_lines(job.plan, part) + 4) * (kLineLength + 1));
    append_header_line(out, start_text(job, part), kOpenMarker);
    if (part == 1)
        append_header_line(out, name_text(job), kOpenMarker);
    append_code_lines(out, bytes);
    append_header_line(out, stop_text(job, part), kStopMarker);
    if (job.terminator) {
        out += *job.terminator;
        out += '\n';
    }
}

} // namespace pakpost::encoder
