#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "line_coding.h"
#include "line_reader.h"

namespace pakpost::encoder {

// What a part's start line says.
struct StartLine {
    unsigned part = 0;
    unsigned count = 0;
    std::string name; // the header name, as written
    std::uint64_t size = 0;
    unsigned lines = 0;    // code lines of a part, the last one's may be fewer
    bool nameLine = false; // a name line follows in part 1
};

// none: no start line at all; stripped: its 8-bit characters lost their high bit on the way;
// corrupted: its fields are missing or make no sense, or its check is wrong beyond repair.
enum class StartStatus { ok, none, stripped, corrupted };

struct StartResult {
    StartStatus status = StartStatus::none;
    StartLine start;
};

// The fields of a start line whose check holds (the text from " go_7+." on).
std::optional<StartLine> parseStartLine(std::string_view line);

// Skips to the first start line and reads it, repairing one damaged character.
StartResult readStart(LineReader& reader);

// The long name from part 1's name line: nothing when the line is damaged (its check fails),
// empty when it names nothing.
std::optional<std::string> readNameLine(LineReader& reader);

// A good code line's number within its part and its 62 bytes.
using TakeLine = std::function<void(unsigned, std::span<const std::uint8_t, lineBytes>)>;

struct PartEnd {
    unsigned rebuilt = 0;               // code lines mended by the repair
    std::optional<std::uint64_t> stamp; // the stop line's time stamp, as written
};

// A code line's number and bytes when its checks hold, after repair if need be.
struct CodeLine {
    unsigned number = 0;
    bool rebuilt = false;
    std::array<std::uint8_t, lineBytes> bytes;
};
std::optional<CodeLine> readCodeLine(std::string_view line);

// Reads the code lines up to the stop line or the end of the file. A line is taken when its
// checks hold (after repair), and its number lies past the last one taken and within the
// part's partLines lines; any other is dropped.
PartEnd readCodeLines(LineReader& reader, unsigned partLines, const TakeLine& take);

// The packed time in a stop line's brackets, when its check holds.
std::optional<std::uint64_t> stopLineStamp(std::string_view line);

} // namespace pakpost::encoder
