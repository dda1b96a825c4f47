#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pakpost::encoder {

// What a " go_" line of a capture opens: the file its lines go to, and whether the go_ and
// stop_ lines themselves belong in it.
struct ExtractTarget {
    enum class Kind { part, report, correction, info } kind;
    std::string name; // a plain name in the current folder
    bool headerLines = true;
};

// Nothing for a go_ line of anything else (" go_text. README.TXT", a damaged line).
std::optional<ExtractTarget> extractTarget(std::string_view line);

} // namespace pakpost::encoder
