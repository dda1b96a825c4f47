/*
 * Builds the text of one part file: start line, name line in part 1 only, code lines, stop line
 * and the optional terminator, each ended by one LF. makeJobFacts gathers once what is the same
 * for all parts, and renderPart needs only that and the part's own bytes, so parts can be rendered
 * in any order. The caller must pass just the bytes that partOffset and partLength describe.
 */
#include "part_text.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "line_coding.h"

namespace pakpost::encoder {
namespace {

constexpr char openMarker = '*';
constexpr char stopMarker = static_cast<char>(0xDB);

void appendLine(std::string& out, const std::array<char, lineLength>& line) {
    out.append(line.data(), line.size());
    out += '\n';
}

void appendHeaderLine(std::string& out, std::string_view text, char markerEnd) {
    std::array<char, lineLength> line;
    encodeHeaderLine(text, markerEnd, line);
    appendLine(out, line);
}

std::string startText(const JobFacts& job, unsigned part) {
    char text[headerTextLength + 1];
    // The two hexadecimal fields are this part's lines times 64 and the lines of a full part. For
    // part 4 of 100,000 bytes at 512 lines a part, 4768 bytes remain, which is 77 lines, so they
    // read 1340 and 200.
    std::snprintf(text, sizeof text, " go_7+. %03u of %03u %-12s %07llu %04X %03X (7PLUS v2.2) ",
                  part, job.plan.parts, headerName(job.names).c_str(),
                  static_cast<unsigned long long>(job.plan.fileSize),
                  partLines(job.plan, part) * 64u, job.plan.linesPerPart);
    return text;
}

std::string nameText(const JobFacts& job) {
    std::string text = "/" + nameLineName(job.sourceName) + "/";
    // The max keeps resize from cutting a text that is already longer.
    text.resize(std::max(text.size(), headerTextLength), '/');
    return text;
}

std::string stopText(const JobFacts& job, unsigned part) {
    char time[9];
    std::snprintf(time, sizeof time, "%08X", static_cast<unsigned>(job.dosTime));
    return " stop_7+. (" + stopName(job.names, part, job.plan.parts) + ") [" + time + "]";
}

void appendCodeLines(std::string& out, std::span<const std::uint8_t> bytes) {
    std::array<char, lineLength> line;
    unsigned number = 0;
    for (std::size_t at = 0; at < bytes.size(); at += lineBytes, ++number) {
        std::array<std::uint8_t, lineBytes> chunk{}; // the last line is padded with zeros
        std::copy_n(bytes.begin() + at, std::min(lineBytes, bytes.size() - at), chunk.begin());
        encodeCodeLine(chunk, number, line);
        appendLine(out, line);
    }
}

} // namespace

JobFacts makeJobFacts(std::string sourceName, const PartPlan& plan, std::uint32_t dosTime,
                      std::optional<std::string> terminator) {
    JobFacts job;
    // Must come before the move below, which gives sourceName away.
    job.names = partNames(sourceName);
    job.sourceName = std::move(sourceName);
    job.plan = plan;
    job.dosTime = dosTime;
    job.terminator = std::move(terminator);
    return job;
}

void renderPart(const JobFacts& job, unsigned part, std::span<const std::uint8_t> bytes,
                std::string& out) {
    out.clear();
    // Four more lines for start, name, stop and terminator, and one more character a line for the
    // LF.
    out.reserve((partLines(job.plan, part) + 4) * (lineLength + 1));
    appendHeaderLine(out, startText(job, part), openMarker);
    if (part == 1) appendHeaderLine(out, nameText(job), openMarker);
    appendCodeLines(out, bytes);
    appendHeaderLine(out, stopText(job, part), stopMarker);
    if (job.terminator) {
        out += *job.terminator;
        out += '\n';
    }
}

} // namespace pakpost::encoder
