#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report_text.h"
#include "set_index.h"

namespace pakpost::encoder {

// The error report (STEM.err) a receiving station sends back: which lines of which parts it
// is missing, so the sender can make a correction file of just those.
struct ErrorReport {
    std::string headerName; // capitals
    unsigned lines = 0;     // code lines of a part
    std::string fullName;   // the long name, when it is not the header name in lower case
    std::uint64_t size = 0;
    std::vector<std::pair<unsigned, std::vector<unsigned>>> parts; // missing lines by part
    std::uint64_t stamp = 0; // as read from the stop line; 0 when there was none
};

ErrorReport reportOf(const SetIndex& index, std::uint64_t stamp);

// The report's text; lineEnd is "\n", or "\r" for mailboxes that want it.
std::string renderErrorReport(const ErrorReport& report, std::string_view lineEnd,
                              const std::optional<std::string>& terminator);

struct ReadReport {
    ErrorReport report;
    CrcState crc = CrcState::absent;
};

// Nothing when the text is no error report.
std::optional<ReadReport> parseErrorReport(std::string_view text);

} // namespace pakpost::encoder
