// Directory listings kept between lookups.
//
// A DOS name that is not the host name itself is found through the directory's
// entries, and so is every search with wildcards. Listing a directory of a few hundred
// part files for each of them made a job's assembly quadratic, so the listing of a
// directory is kept, with the DOS name of each entry, and used again until something
// may have changed it. Events keep it true, not clocks:
// - The layer's own creates and deletes go into the kept listing as they happen.
// - Wherever the world may change behind the program (a child program runs, the program
//   waits for a key or a line, a delay), every listing is dropped (forgetKeptListings).
// Between those events the program works on its own, and what it lists is what it made.
//
// A work directory may hold tens of thousands of files, of which a job wants a few: the
// entries stay in the order the directory gave them, found through a hash of their DOS
// names, and only what a search reports is put in order.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <list>
#include <unordered_map>

#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/internal/dos_host.h"

namespace platform {
namespace {

constexpr std::size_t directoriesKept = 8;
constexpr std::uint32_t none = 0xFFFFFFFF;

using Kept = KeptDirectory;

std::list<Kept>& kept() {
    DosfsState& state = dosfs();
    if (state.dropKeptSoon) {
        state.dropKeptSoon = 0;
        state.kept.clear();
    }
    return state.kept;
}

// FNV-1a over the DOS name.
std::uint32_t hashOf(std::string_view dosName) {
    std::uint32_t hash = 2166136261u;
    for (char c : dosName)
        hash = (hash ^ std::uint8_t(c)) * 16777619u;
    return hash;
}

std::uint32_t& bucketOf(DirListing& l, std::string_view dosName) {
    return l.buckets[hashOf(dosName) & (l.buckets.size() - 1)];
}

// Hashes every entry there is again, with room for as many more.
void rehash(DirListing& l) {
    std::size_t size = 16;
    while (size < 2 * l.entries.size())
        size *= 2;
    l.buckets.assign(size, none);
    for (std::uint32_t i = 0; i < l.size(); ++i) {
        l.entries[i].next = none;
        if (l.type(i) == DirListing::gone) continue;
        std::uint32_t& bucket = bucketOf(l, l.dosName(i));
        l.entries[i].next = bucket;
        bucket = i;
    }
}

// Calls visit with the position of each entry of the DOS name, in no particular order.
template <typename Visit>
void forEachNamesake(const DirListing& l, std::string_view dosName, Visit visit) {
    if (l.buckets.empty()) return;
    for (std::uint32_t i = l.buckets[hashOf(dosName) & (l.buckets.size() - 1)]; i != none;
         i = l.entries[i].next)
        if (l.dosName(i) == dosName) visit(i);
}

std::uint32_t positionOf(const DirListing& l, std::string_view name) {
    std::uint32_t found = none;
    forEachNamesake(l, dosNameOf(name), [&](std::uint32_t i) {
        if (l.name(i) == name) found = i;
    });
    return found;
}

// A new entry at the end, not yet hashed.
void append(DirListing& l, std::string_view name, std::uint8_t type) {
    std::string dosName = dosNameOf(name);
    l.entries.push_back({std::uint32_t(l.text.size()), std::uint16_t(name.size()),
                         std::uint8_t(dosName.size()), type, none});
    l.text += name;
    l.text += dosName;
}

// The entries with the kind of each as the directory tells it.
bool readEntries(const std::string& hostDir, DirListing& l) {
    DIR* dir = opendir(hostDir.c_str());
    if (!dir) return false;
    l = DirListing{};
    // A guess at the count from the directory's size, so that a large one is not copied
    // over and over as it grows.
    struct stat st {};
    if (fstat(dirfd(dir), &st) == 0) {
        std::size_t bytes = std::min<std::size_t>(std::size_t(st.st_size), 1 << 26);
        l.text.reserve(bytes);
        l.entries.reserve(bytes / 32);
    }
    while (const dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        if (!isDotEntry(name)) append(l, name, entry->d_type);
    }
    closedir(dir);
    rehash(l);
    return true;
}

std::uint8_t typeOf(const struct stat& st) {
    return S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
}

std::list<Kept>::iterator find(const std::string& hostDir) {
    return std::find_if(kept().begin(), kept().end(),
                        [&](const Kept& k) { return k.hostDir == hostDir; });
}

struct HostEntry {
    std::string dir, name;
};

HostEntry entryOf(const std::string& hostPath) {
    std::size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos) return {".", hostPath};
    return {slash == 0 ? "/" : hostPath.substr(0, slash), hostPath.substr(slash + 1)};
}

void addEntry(DirListing& l, const std::string& name, std::uint8_t type) {
    std::uint32_t at = positionOf(l, name);
    if (at != none) {
        // A file opened over an entry that was there may have been reached through a link.
        if (l.type(at) != type) l.entries[at].type = DT_UNKNOWN;
        return;
    }
    append(l, name, type);
    if (2 * l.entries.size() > l.buckets.size()) {
        rehash(l);
        return;
    }
    std::uint32_t position = l.size() - 1;
    std::uint32_t& bucket = bucketOf(l, l.dosName(position));
    l.entries[position].next = bucket;
    bucket = position;
}

void removeEntry(DirListing& l, const std::string& name) {
    std::uint32_t at = positionOf(l, name);
    if (at == none) return;
    for (std::uint32_t* link = &bucketOf(l, l.dosName(at)); *link != none;
         link = &l.entries[*link].next)
        if (*link == at) {
            *link = l.entries[at].next;
            break;
        }
    l.entries[at].type = DirListing::gone;
}

bool inNameOrder(const DirListing& l, std::uint32_t a, std::uint32_t b) {
    return l.name(a) < l.name(b);
}

} // namespace

const DirListing* listingKeptFor(const std::string& hostDir) {
    auto k = find(hostDir);
    return k == kept().end() ? nullptr : &k->listing;
}

KeptKind keptKindOf(const DirListing* listing, std::string_view name) {
    if (!listing) return KeptKind::unknown;
    std::uint32_t at = positionOf(*listing, name);
    if (at == none) return KeptKind::absent;
    switch (listing->type(at)) {
    case DT_REG: return KeptKind::file;
    case DT_DIR: return KeptKind::directory;
    default: return KeptKind::unknown;
    }
}

const DirListing* keptListing(const std::string& hostDir) {
    auto k = find(hostDir);
    if (k != kept().end()) {
        kept().splice(kept().begin(), kept(), k);
        return &k->listing;
    }
    kept().emplace_front();
    k = kept().begin();
    k->hostDir = hostDir;
    if (!readEntries(hostDir, k->listing)) {
        int error = errno;
        kept().erase(k);
        errno = error;
        return nullptr;
    }
    if (kept().size() > directoriesKept) kept().pop_back();
    return &k->listing;
}

std::vector<std::uint32_t> namesakePositions(const DirListing& l, std::string_view dosName) {
    std::vector<std::uint32_t> positions;
    forEachNamesake(l, dosName, [&](std::uint32_t i) { positions.push_back(i); });
    std::sort(positions.begin(), positions.end(),
              [&l](std::uint32_t a, std::uint32_t b) { return inNameOrder(l, a, b); });
    return positions;
}

std::optional<ListedEntry> listedEntry(const DirListing& l, std::string_view name) {
    std::uint32_t at = positionOf(l, name);
    if (at == none) return std::nullopt;
    std::uint16_t before = 0;
    forEachNamesake(l, l.dosName(at), [&](std::uint32_t i) { before += l.name(i) < name; });
    return ListedEntry{at, before};
}

// Namesakes share their DOS name, so a pattern takes all of them or none: numbering
// the matches in byte order numbers them as the whole directory would. A name beginning
// with '.' is numbered too (its DOS name may be another's) but not reported.
std::vector<ListedEntry> entriesInOrder(const DirListing& l,
                                        std::optional<std::string_view> dosPattern) {
    if (dosPattern && dosPattern->empty()) return {};
    const FcbName pattern = fcbPatternOf(dosPattern.value_or(""));
    std::vector<std::uint32_t> positions;
    for (std::uint32_t i = 0; i < l.size(); ++i)
        if (l.type(i) != DirListing::gone &&
            (!dosPattern || matchesFcbPattern(pattern, l.dosName(i))))
            positions.push_back(i);
    std::sort(positions.begin(), positions.end(),
              [&l](std::uint32_t a, std::uint32_t b) { return inNameOrder(l, a, b); });
    std::vector<ListedEntry> entries;
    entries.reserve(positions.size());
    std::unordered_map<std::string_view, std::uint16_t> seen;
    for (std::uint32_t i : positions) {
        std::uint16_t namesake = seen[l.dosName(i)]++;
        if (l.name(i)[0] != '.') entries.push_back({i, namesake});
    }
    return entries;
}

void directoryChanged(const std::string& hostPath, EntryNow now) {
    HostEntry entry = entryOf(hostPath);
    auto k = find(entry.dir);
    if (k == kept().end()) return;
    struct stat st {};
    if (now == EntryNow::unknown)
        now = lstat(hostPath.c_str(), &st) == 0 ? EntryNow::file : EntryNow::gone;
    if (now == EntryNow::gone)
        removeEntry(k->listing, entry.name);
    else
        addEntry(k->listing, entry.name, st.st_mode ? typeOf(st) : std::uint8_t(DT_REG));
}

void forgetKeptListings() { kept().clear(); }

void dropKeptListingsSoon() { dosfs().dropKeptSoon = 1; }

} // namespace platform
