// Find first / find next over a host directory, with DOS attribute masks.
//
// The matching names are taken at find-first; their attributes are read as each one
// is reported, so a search that is stopped early touches only what it reported. A
// directory read once for several searches is listed once and each of its entries
// looked at once, at the find-first of the first search that can report it.
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos_files.h"
#include "platform/internal/dos_host.h"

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
    return namesakeNumberOf(*listing, std::size_t(at - listing->names.begin()));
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

// The next of a directory read once, whose entries were looked at by find-first.
DosError reportNextKept(SearchRec& rec) {
    while (rec.next < rec.factsAt.size()) {
        const DirectoryFacts::Entry& e = rec.facts->entries[rec.factsAt[rec.next++]];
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
    facts.entries.reserve(listing->names.size() + 2);
    if (!root)
        for (const char* dots : {".", ".."})
            facts.entries.push_back({dots, dots, 0, DT_DIR});
    std::vector<std::uint16_t> namesakes = namesakeNumbers(*listing);
    for (std::size_t i = 0; i < listing->names.size(); ++i)
        if (listing->names[i][0] != '.')
            facts.entries.push_back(
                {listing->names[i], listing->dosNames[i], namesakes[i], listing->types[i]});
    return true;
}

// A link may lead to a directory; an entry of unknown kind may be one.
bool mayBeDirectory(std::uint8_t type) {
    return type == DT_DIR || type == DT_LNK || type == DT_UNKNOWN;
}

// Looks at one entry by its name in the directory (dir, or its path when dir is -1).
void lookAtEntry(DirectoryFacts::Entry& e, const std::string& directory, int dir) {
    e.lookedAt = true;
    std::string hostPath = joinHost(directory, e.name);
    struct stat st {};
    bool there = dir >= 0 ? fstatat(dir, e.name.c_str(), &st, 0) == 0
                          : stat(hostPath.c_str(), &st) == 0;
    if (!there) return;
    Look look = factsOf(hostPath, st);
    e.there = true;
    e.attr = look.attr;
    e.time = look.time;
    e.size = look.size;
}

// A share of the looks: the entries at[first..last) not looked at yet.
struct LookShare {
    DirectoryFacts* facts = nullptr;
    const std::vector<std::uint32_t>* at = nullptr;
    int dir = -1;
    std::size_t first = 0, last = 0;
};

void* lookAtShare(void* data) {
    LookShare& share = *static_cast<LookShare*>(data);
    for (std::size_t k = share.first; k < share.last; ++k) {
        DirectoryFacts::Entry& e = share.facts->entries[(*share.at)[k]];
        if (!e.lookedAt) lookAtEntry(e, share.facts->directory, share.dir);
    }
    return nullptr;
}

// A look is a stat and an extended attribute, each a wait on the file system: a large
// directory is looked at by a few threads side by side, each writing only the entries
// of its own share. They take no signal (they all stay with the program's own thread)
// and end before this returns; one that cannot be started leaves its share to this one.
constexpr std::size_t looksPerThread = 1024;
constexpr std::size_t mostThreads = 4;

void lookAt(DirectoryFacts& facts, const std::vector<std::uint32_t>& at) {
    int dir = open(facts.directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::size_t parts = std::clamp<std::size_t>(at.size() / looksPerThread, 1, mostThreads);
    LookShare shares[mostThreads];
    for (std::size_t p = 0; p < parts; ++p)
        shares[p] = {&facts, &at, dir, at.size() * p / parts, at.size() * (p + 1) / parts};
    pthread_t threads[mostThreads];
    bool started[mostThreads] = {};
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    for (std::size_t p = 1; p < parts; ++p)
        started[p] = pthread_create(&threads[p], nullptr, lookAtShare, &shares[p]) == 0;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    lookAtShare(&shares[0]);
    for (std::size_t p = 1; p < parts; ++p) {
        if (started[p])
            pthread_join(threads[p], nullptr);
        else
            lookAtShare(&shares[p]);
    }
    if (dir >= 0) close(dir);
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
    lookAt(facts, rec.factsAt);
    rec.facts = &facts;
    return reportNext(rec);
}

} // namespace platform
