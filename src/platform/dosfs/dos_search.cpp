// Find first / find next over a host directory, with DOS attribute masks.
//
// The matching names are taken at find-first; their attributes are read as each one
// is reported, so a search that is stopped early touches only what it reported. A
// directory read once for several searches is listed once and each of its entries
// looked at once, when the first search that reports it comes to it.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/internal/dos_host.h"

namespace platform {
namespace {

constexpr std::uint8_t maskedBits = attrHidden | attrSystem | attrDirectory;
constexpr std::int32_t largestSize = 2147483647;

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
    for (const ListedEntry& e : entriesInOrder(listing, dosPattern)) {
        rec.pending.emplace_back(listing.name(e.position));
        rec.namesakes.push_back(e.namesake);
    }
}

// The namesake of one entry found by its name, when the directory can be listed.
std::uint16_t namesakeOf(const std::string& directory, const std::string& hostName) {
    const DirListing* listing = keptListing(directory);
    if (!listing) return 0;
    std::optional<ListedEntry> entry = listedEntry(*listing, hostName);
    return entry ? entry->namesake : 0;
}

// What a look at an entry found: whether it is there, and its DOS facts.
struct Look {
    bool there = false;
    std::uint8_t attr = 0;
    std::uint32_t time = 0;
    std::int32_t size = 0;
};

Look factsOf(const std::string& hostPath, const struct stat& st) {
    std::int32_t size = S_ISDIR(st.st_mode)        ? 0
                        : st.st_size > largestSize ? largestSize
                                                   : std::int32_t(st.st_size);
    return {true, attributesOf(hostPath, st), packedDosTime(st.st_mtime), size};
}

// Fills the record from what was found, when it is there and passes the mask.
bool report(SearchRec& rec, const Look& look, std::string_view dosName, std::uint16_t namesake) {
    if (!look.there || !maskAccepts(rec.mask, look.attr)) return false;
    rec.attr = look.attr;
    rec.time = look.time;
    rec.size = look.size;
    std::memset(rec.name, 0, sizeof rec.name);
    std::memcpy(rec.name, dosName.data(), std::min(dosName.size(), sizeof rec.name - 1));
    rec.namesake = namesake;
    return true;
}

// Looks at one entry of a directory read once by its name.
void lookAtEntry(DirectoryFacts::Entry& e, const std::string& directory) {
    e.lookedAt = true;
    std::string hostPath = joinHost(directory, e.name);
    struct stat st {};
    if (stat(hostPath.c_str(), &st) != 0) return;
    Look look = factsOf(hostPath, st);
    e.there = true;
    e.attr = look.attr;
    e.time = look.time;
    e.size = look.size;
}

// The next of a directory read once, each entry looked at when it comes up first.
DosError reportNextKept(SearchRec& rec) {
    while (rec.next < rec.factsAt.size()) {
        DirectoryFacts::Entry& e = rec.facts->entries[rec.factsAt[rec.next++]];
        if (!e.lookedAt) lookAtEntry(e, rec.facts->directory);
        if (report(rec, {e.there, e.attr, e.time, e.size}, e.dosName, e.namesake))
            return DosError::none;
    }
    return DosError::noMoreFiles;
}

// Fills the record from the next pending name that still exists and passes the mask.
DosError reportNext(SearchRec& rec) {
    if (rec.facts) return reportNextKept(rec);
    while (rec.next < rec.pending.size()) {
        std::uint16_t namesake = rec.namesakes[rec.next];
        const std::string& hostName = rec.pending[rec.next++];
        std::string hostPath = joinHost(rec.directory, hostName);
        struct stat st {};
        if (stat(hostPath.c_str(), &st) != 0) continue;
        if (report(rec, factsOf(hostPath, st), dosNameOf(hostName), namesake))
            return DosError::none;
    }
    return DosError::noMoreFiles;
}

// The entries a search of the directory can report, from its kept listing, each with
// the kind the directory tells; false when it cannot be listed (errno tells why).
bool readFacts(DirectoryFacts& facts, const std::string& directory, bool root) {
    const DirListing* listing = keptListing(directory);
    if (!listing) return false;
    facts.directory = directory;
    facts.entries.clear();
    facts.entries.reserve(listing->size() + 2);
    if (!root)
        for (const char* dots : {".", ".."})
            facts.entries.push_back({dots, dots, 0, DT_DIR});
    for (const ListedEntry& e : entriesInOrder(*listing, std::nullopt))
        facts.entries.push_back({std::string(listing->name(e.position)),
                                 std::string(listing->dosName(e.position)), e.namesake,
                                 listing->type(e.position)});
    return true;
}

// A link may lead to a directory; an entry of unknown kind may be one.
bool mayBeDirectory(std::uint8_t type) {
    return type == DT_DIR || type == DT_LNK || type == DT_UNKNOWN;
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

DosError searchFinds(std::string_view pathWithPattern, std::uint8_t attrMask) {
    SplitPath split = splitDosPath(pathWithPattern, currentDrive());
    const std::string& name = split.name;
    bool plainName = !hasWildcards(name) && name != "." && name != "..";
    if (!plainName || (attrMask & maskedBits) != maskedBits) {
        SearchRec rec;
        return findFirst(pathWithPattern, attrMask, rec);
    }
    DosResult<HostDir> dir = resolveDirectory(split, false);
    if (!dir.ok()) return dir.error;
    // A directory that could not be read for want of handles has not told that the name
    // is missing.
    errno = 0;
    std::optional<std::string> found = findHostEntryOrProgram(dir.value, name);
    if (!found && (errno == EMFILE || errno == ENFILE)) return DosError::tooManyOpenFiles;
    struct stat st {};
    if (!found || stat(joinHost(dir.value.hostPath, *found).c_str(), &st) != 0)
        return DosError::fileNotFound;
    return DosError::none;
}

DosError findFirst(std::string_view pathWithPattern, std::uint8_t attrMask, SearchRec& rec,
                   DirectoryFacts& facts, SearchFor what) {
    SplitPath split = splitDosPath(pathWithPattern, currentDrive());
    if (!hasWildcards(split.name) || attrMask == attrVolume)
        return findFirst(pathWithPattern, attrMask, rec);
    rec = SearchRec{};
    rec.mask = attrMask;
    DosResult<HostDir> dir = resolveDirectory(split, false);
    if (!dir.ok()) return dir.error;
    rec.directory = dir.value.hostPath;
    if (facts.directory != rec.directory &&
        !readFacts(facts, rec.directory, dir.value.parts.empty()))
        return dosErrorFromErrno(errno, true);
    std::string dosPattern = dosPatternOf(split.name);
    for (std::uint32_t i = 0; i < facts.entries.size(); ++i) {
        const DirectoryFacts::Entry& e = facts.entries[i];
        if (what == SearchFor::directories && !mayBeDirectory(e.type)) continue;
        if (matchesPattern(dosPattern, e.dosName)) rec.factsAt.push_back(i);
    }
    rec.facts = &facts;
    return reportNext(rec);
}

} // namespace platform
