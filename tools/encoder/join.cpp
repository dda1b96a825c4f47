// Joining error reports: what several stations (or several tries) are missing, in one report,
// so the sender makes one correction file for all.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "command.h"
#include "correction.h"
#include "error_report.h"
#include "exit_status.h"
#include "posix_file.h"

namespace pakpost::encoder {
namespace {

// A.e01, A.e02, ... beside A.err, up to the first that is not there.
std::vector<std::string> numberedReports(const std::string& first) {
    // The last '.' ends the stem, so "A.err" leads to "A.e01"; a name without one is used whole.
    const std::size_t dot = first.rfind('.');
    const std::string stem = dot == std::string::npos ? first : first.substr(0, dot);
    std::vector<std::string> paths;
    for (unsigned number = 1; number < 100; ++number) {
        char extension[8];
        std::snprintf(extension, sizeof extension, ".e%02u", number);
        // The first gap ends the search: with A.e01 and A.e03 present, only A.e01 is returned.
        if (!entryExists(stem + extension)) break;
        paths.push_back(stem + extension);
    }
    return paths;
}

// Stamps are compared by their low 32 bits, and a zero there matches any stamp, so 0x100000005 and
// 5 count as equal.
bool sameFile(const ErrorReport& a, const ErrorReport& b) {
    const auto low = [](std::uint64_t stamp) { return static_cast<std::uint32_t>(stamp); };
    return lowerCase(a.headerName) == lowerCase(b.headerName) && a.lines == b.lines &&
           a.size == b.size &&
           (low(a.stamp) == 0 || low(b.stamp) == 0 || low(a.stamp) == low(b.stamp));
}

// The map and sets sort parts and lines and drop duplicates: part 2 missing 3 and 5 in one report
// and 1 and 5 in the other becomes 1, 3, 5.
void merge(ErrorReport& into, const ErrorReport& from) {
    std::map<unsigned, std::set<unsigned>> parts;
    for (const ErrorReport* report : {&std::as_const(into), &from})
        for (const auto& [part, lines] : report->parts)
            parts[part].insert(lines.begin(), lines.end());
    // One of the two sources above is into itself, so it may be emptied only once the map holds
    // its lines.
    into.parts.clear();
    for (const auto& [part, lines] : parts)
        into.parts.push_back({part, std::vector<unsigned>(lines.begin(), lines.end())});
    // Values already in into win; only gaps are filled from the other report.
    if (into.fullName.empty()) into.fullName = from.fullName;
    if (into.stamp == 0) into.stamp = from.stamp;
}

} // namespace

int runJoin(const Options& options) {
    if (options.files.empty()) {
        std::printf("-j wants the error report to join into. Break.\n");
        return exitNotFound;
    }
    const std::string& target = options.files.front();
    std::vector<std::string> others(options.files.begin() + 1, options.files.end());
    if (others.empty()) others = numberedReports(target);
    if (others.empty()) {
        std::printf("No error report to join into '%s' (A.err B.err, or A.e01...). Break.\n",
                    target.c_str());
        return exitNotFound;
    }
    ErrorReport joined;
    // The target is written only after all reports have loaded and matched, so an early return
    // skips the write.
    if (const int status = loadErrorReport(target, joined); status != exitOk) return status;
    for (const std::string& path : others) {
        ErrorReport report;
        if (const int status = loadErrorReport(path, report); status != exitOk) return status;
        // The comparison is with the joined state: if the target has no stamp, the first one
        // merged in binds the reports after it.
        if (!sameFile(joined, report)) {
            std::printf("'%s' reports on another file than '%s'; nothing is joined. Break.\n",
                        path.c_str(), target.c_str());
            return exitOtherFile;
        }
        merge(joined, report);
    }
    if (!writeWholeFile(target, renderErrorReport(joined, options.carriageReturns ? "\r" : "\n",
                                                  std::nullopt))) {
        std::printf("Cannot write '%s'. Break.\n", target.c_str());
        return exitFailed;
    }
    // Counted after merging, so a line missing in several reports counts once.
    std::size_t lines = 0;
    for (const auto& part : joined.parts)
        lines += part.second.size();
    std::printf("%zu report(s) joined into '%s': %zu lines missing in all.\n", others.size(),
                target.c_str(), lines);
    return exitOk;
}

} // namespace pakpost::encoder
