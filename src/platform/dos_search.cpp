// Find first / find next over a host directory, with DOS attribute masks.
//
// The matching names are taken at find-first; their attributes are read as each one
// is reported, so a search that is stopped early touches only what it reported.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos_files.h"
#include "platform/internal/dos_host.h"

namespace platform {
namespace {

constexpr std::uint8_t maskedBits = attrHidden | attrSystem | attrDirectory;
constexpr std::int32_t largestSize = 2147483647;

bool hasWildcards(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// DOS: an ordinary file is always found; hidden, system and directory entries only
// when every one of those bits they carry is asked for.
bool maskAccepts(std::uint8_t mask, std::uint8_t attr) { return (attr & maskedBits & ~mask) == 0; }

void addMatches(SearchRec& rec, const DirListing& listing, bool root, std::string_view pattern) {
    std::string dosPattern = dosPatternOf(pattern);
    if (!root)
        for (const char* dots : {".", ".."})
            if (matchesPattern(dosPattern, dots)) {
                rec.pending.emplace_back(dots);
                rec.namesakes.push_back(0);
            }
    std::vector<std::uint16_t> namesakes = namesakeNumbers(listing);
    for (std::size_t i = 0; i < listing.names.size(); ++i) {
        const std::string& name = listing.names[i];
        if (name[0] != '.' && matchesPattern(dosPattern, listing.dosNames[i])) {
            rec.pending.push_back(name);
            rec.namesakes.push_back(namesakes[i]);
        }
    }
}

// The namesake of one entry found by its name, when the directory can be listed.
std::uint16_t namesakeOf(const std::string& directory, const std::string& hostName) {
    const DirListing* listing = keptListing(directory);
    if (!listing) return 0;
    auto at = std::lower_bound(listing->names.begin(), listing->names.end(), hostName);
    if (at == listing->names.end() || *at != hostName) return 0;
    return namesakeNumbers(*listing)[std::size_t(at - listing->names.begin())];
}

// Fills the record from the next pending name that still exists and passes the mask.
DosError reportNext(SearchRec& rec) {
    while (rec.next < rec.pending.size()) {
        std::uint16_t namesake = rec.namesakes[rec.next];
        const std::string& hostName = rec.pending[rec.next++];
        std::string hostPath = joinHost(rec.directory, hostName);
        struct stat st {};
        if (stat(hostPath.c_str(), &st) != 0) continue;
        std::uint8_t attr = attributesOf(hostPath, st);
        if (!maskAccepts(rec.mask, attr)) continue;
        rec.attr = attr;
        rec.time = packedDosTime(st.st_mtime);
        rec.size = S_ISDIR(st.st_mode)        ? 0
                   : st.st_size > largestSize ? largestSize
                                              : std::int32_t(st.st_size);
        std::string dosName = dosNameOf(hostName);
        std::memset(rec.name, 0, sizeof rec.name);
        std::memcpy(rec.name, dosName.data(), std::min(dosName.size(), sizeof rec.name - 1));
        rec.namesake = namesake;
        return DosError::none;
    }
    return DosError::noMoreFiles;
}

} // namespace

// Kept from DOS on purpose: nothing found for a pattern with wildcards is "no more
// files" (18), for a plain name "file not found" (2); the program's existence test
// passes either code on to its error report.
DosError findFirst(std::string_view pathWithPattern, std::uint8_t attrMask, SearchRec& rec) {
    rec = SearchRec{};
    rec.mask = attrMask;
    SplitPath split = splitDosPath(pathWithPattern, currentDrive());
    DosResult<HostDir> dir = resolveDirectory(split, false);
    if (!dir.ok()) return dir.error;
    rec.directory = dir.value.hostPath;
    const std::string& pattern = split.name;
    bool wildcards = hasWildcards(pattern);
    if (attrMask == attrVolume) return wildcards ? DosError::noMoreFiles : DosError::fileNotFound;
    if (wildcards || pattern == "." || pattern == "..") {
        const DirListing* listing = keptListing(rec.directory);
        if (!listing) return dosErrorFromErrno(errno, true);
        addMatches(rec, *listing, dir.value.parts.empty(), pattern);
    } else if (std::optional<std::string> found = findHostEntryOrProgram(dir.value, pattern)) {
        rec.pending.push_back(*found);
        rec.namesakes.push_back(namesakeOf(rec.directory, *found));
    }
    DosError result = reportNext(rec);
    if (result == DosError::noMoreFiles && !wildcards) return DosError::fileNotFound;
    return result;
}

DosError findNext(SearchRec& rec) { return reportNext(rec); }

} // namespace platform
