// Directory listings kept between lookups.
//
// A DOS name that is not the host name itself is found through the directory's
// entries, and so is every search with wildcards. Listing a directory of a few hundred
// part files for each of them made a job's assembly quadratic, so the listing of a
// directory is kept, with its DOS names in order, and used again while the directory
// is unchanged: same device, inode, mtime and ctime. Three rules keep it true:
// - The layer's own creates and deletes go into the kept listing as they happen.
// - Any other change moves the directory's ctime, unless it falls within the clock
//   tick (the file system's time granularity) of the directory's last change; file
//   systems with times of several granularities stamp such a change finely once the
//   times have been read, older ones do not. A listing made true within that tick is
//   used while the tick lasts and read once more after it, so that a change made beside
//   the layer within the tick is seen as soon as the tick is over.
// - A child program may have changed anything: after one runs, nothing kept is used.
// Within a step of lookups that the caller marks (the merge of a job's parts), a listing
// checked against its directory once is used without a look at the directory again
// until the step ends; the layer's own changes in it leave its stamp as it was, so the
// first check after the step reads the directory afresh.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <list>

#include "platform/dos_files.h"
#include "platform/internal/dos_host.h"

namespace platform {
namespace {

constexpr std::size_t directoriesKept = 8;
// How long after a directory's last change another change may leave its times as they
// are: a clock tick where times have nanoseconds, two seconds (FAT) where they have none.
constexpr std::int64_t fineTickNanoseconds = 20'000'000;
constexpr std::int64_t coarseTickNanoseconds = 2'000'000'000;

struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    timespec mtime{}, ctime{};
};

struct Kept {
    std::string hostDir;
    Stamp stamp;
    std::int64_t syncedAt = 0;   // the clock when the listing was last made true
    std::uint64_t checkedIn = 0; // the step of lookups it was last found true in
    DirListing listing;
};

std::list<Kept>& kept() {
    static std::list<Kept> listings;
    return listings;
}

// The step of lookups under way, 0 outside one; each step has a number of its own.
struct LookupSteps {
    std::uint64_t current = 0, last = 0;
};

LookupSteps& steps() {
    static LookupSteps s;
    return s;
}

void markChecked(Kept& k) { k.checkedIn = steps().current; }

bool checkedInThisStep(const Kept& k) {
    return steps().current != 0 && k.checkedIn == steps().current;
}

std::int64_t nanoseconds(const timespec& t) {
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The clock the file system stamps changes with.
std::int64_t fileClock() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return nanoseconds(now);
}

bool stampOf(const std::string& hostDir, Stamp& stamp) {
    struct stat st {};
    if (stat(hostDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    stamp = {st.st_dev, st.st_ino, st.st_mtim, st.st_ctim};
    return true;
}

bool operator==(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool sameStamp(const Stamp& a, const Stamp& b) {
    return a.device == b.device && a.inode == b.inode && a.mtime == b.mtime && a.ctime == b.ctime;
}

std::int64_t tickOf(const Stamp& stamp) {
    bool wholeSeconds = stamp.mtime.tv_nsec == 0 && stamp.ctime.tv_nsec == 0;
    return wholeSeconds ? coarseTickNanoseconds : fineTickNanoseconds;
}

// Still within the tick of the directory's last change at the given moment.
bool withinLastTick(const Stamp& stamp, std::int64_t moment) {
    return moment - nanoseconds(stamp.ctime) < tickOf(stamp);
}

bool usable(const Kept& k, const Stamp& now) {
    if (!sameStamp(k.stamp, now)) return false;
    return !withinLastTick(k.stamp, k.syncedAt) || withinLastTick(k.stamp, fileClock());
}

// The order of byDosName: by DOS name, then by position in names (byte order).
bool inDosOrder(const DirListing& l, std::uint32_t a, std::uint32_t b) {
    int order = l.dosNames[a].compare(l.dosNames[b]);
    return order != 0 ? order < 0 : a < b;
}

void orderByDosName(DirListing& l) {
    l.byDosName.resize(l.names.size());
    for (std::uint32_t i = 0; i < l.byDosName.size(); ++i)
        l.byDosName[i] = i;
    std::sort(l.byDosName.begin(), l.byDosName.end(),
              [&l](std::uint32_t a, std::uint32_t b) { return inDosOrder(l, a, b); });
}

// The entries in byte order with the kind of each as the directory tells it.
bool readEntries(const std::string& hostDir, DirListing& l) {
    DIR* dir = opendir(hostDir.c_str());
    if (!dir) return false;
    std::vector<std::pair<std::string, std::uint8_t>> entries;
    while (const dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        if (!isDotEntry(name)) entries.emplace_back(name, entry->d_type);
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end());
    l.names.clear();
    l.types.clear();
    for (auto& [name, type] : entries) {
        l.names.push_back(std::move(name));
        l.types.push_back(type);
    }
    return true;
}

bool readListing(Kept& k) {
    std::int64_t before = fileClock();
    if (!readEntries(k.hostDir, k.listing)) return false;
    k.listing.dosNames.clear();
    for (const std::string& name : k.listing.names)
        k.listing.dosNames.push_back(dosNameOf(name));
    orderByDosName(k.listing);
    k.syncedAt = before;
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

// Where the entry at position `at` of the name order lies in the DOS name order.
template <typename Listing> auto dosOrderPlace(Listing& l, std::uint32_t at) {
    return std::lower_bound(l.byDosName.begin(), l.byDosName.end(), at,
                            [&l](std::uint32_t a, std::uint32_t b) { return inDosOrder(l, a, b); });
}

void addEntry(DirListing& l, const std::string& name, std::uint8_t type) {
    auto at = std::lower_bound(l.names.begin(), l.names.end(), name);
    auto position = std::uint32_t(at - l.names.begin());
    if (at != l.names.end() && *at == name) {
        // A file opened over an entry that was there may have been reached through a link.
        if (l.types[position] != type) l.types[position] = DT_UNKNOWN;
        return;
    }
    l.names.insert(at, name);
    l.types.insert(l.types.begin() + position, type);
    l.dosNames.insert(l.dosNames.begin() + position, dosNameOf(name));
    for (std::uint32_t& i : l.byDosName)
        if (i >= position) ++i;
    l.byDosName.insert(dosOrderPlace(l, position), position);
}

void removeEntry(DirListing& l, const std::string& name) {
    auto at = std::lower_bound(l.names.begin(), l.names.end(), name);
    if (at == l.names.end() || *at != name) return;
    auto position = std::uint32_t(at - l.names.begin());
    l.byDosName.erase(dosOrderPlace(l, position));
    l.names.erase(at);
    l.types.erase(l.types.begin() + position);
    l.dosNames.erase(l.dosNames.begin() + position);
    for (std::uint32_t& i : l.byDosName)
        if (i > position) --i;
}

} // namespace

const DirListing* listingKeptFor(const std::string& hostDir) {
    auto k = find(hostDir);
    if (k == kept().end()) return nullptr;
    if (checkedInThisStep(*k)) return &k->listing;
    Stamp now;
    if (stampOf(hostDir, now) && usable(*k, now)) {
        markChecked(*k);
        return &k->listing;
    }
    kept().erase(k);
    return nullptr;
}

KeptKind keptKindOf(const DirListing* listing, std::string_view name) {
    if (!listing) return KeptKind::unknown;
    auto at = std::lower_bound(listing->names.begin(), listing->names.end(), name);
    if (at == listing->names.end() || *at != name) return KeptKind::absent;
    switch (listing->types[std::size_t(at - listing->names.begin())]) {
    case DT_REG: return KeptKind::file;
    case DT_DIR: return KeptKind::directory;
    default: return KeptKind::unknown;
    }
}

const DirListing* keptListing(const std::string& hostDir) {
    Stamp now;
    auto k = find(hostDir);
    if (k != kept().end() && checkedInThisStep(*k)) return &k->listing;
    if (!stampOf(hostDir, now)) {
        // Gone or not a directory: nothing to keep, and the listing tells why.
        if (k != kept().end()) kept().erase(k);
        static Kept once;
        once.hostDir = hostDir;
        return readListing(once) ? &once.listing : nullptr;
    }
    if (k == kept().end()) {
        kept().emplace_front();
        k = kept().begin();
        k->hostDir = hostDir;
        if (kept().size() > directoriesKept) kept().pop_back();
    } else if (k != kept().begin()) {
        kept().splice(kept().begin(), kept(), k);
    }
    if (!usable(*k, now)) {
        k->stamp = now;
        if (!readListing(*k)) {
            int error = errno;
            kept().erase(k);
            errno = error;
            return nullptr;
        }
    }
    markChecked(*k);
    return &k->listing;
}

std::span<const std::uint32_t> namesakePositions(const DirListing& l, std::string_view dosName) {
    auto below = [&l](std::uint32_t a, std::string_view name) { return l.dosNames[a] < name; };
    auto above = [&l](std::string_view name, std::uint32_t a) { return name < l.dosNames[a]; };
    auto first = std::lower_bound(l.byDosName.begin(), l.byDosName.end(), dosName, below);
    auto last = std::upper_bound(first, l.byDosName.end(), dosName, above);
    return {first, last};
}

std::uint16_t namesakeNumberOf(const DirListing& l, std::size_t position) {
    auto at = dosOrderPlace(l, std::uint32_t(position));
    auto first = std::lower_bound(
        l.byDosName.begin(), at, l.dosNames[position],
        [&l](std::uint32_t a, const std::string& name) { return l.dosNames[a] < name; });
    return std::uint16_t(at - first);
}

std::vector<std::uint16_t> namesakeNumbers(const DirListing& l) {
    std::vector<std::uint16_t> numbers(l.names.size());
    std::uint16_t number = 0;
    for (std::size_t i = 0; i < l.byDosName.size(); ++i) {
        bool sameAsBefore = i != 0 && l.dosNames[l.byDosName[i]] == l.dosNames[l.byDosName[i - 1]];
        number = sameAsBefore ? std::uint16_t(number + 1) : std::uint16_t(0);
        numbers[l.byDosName[i]] = number;
    }
    return numbers;
}

void directoryChanged(const std::string& hostPath, EntryNow now) {
    HostEntry entry = entryOf(hostPath);
    auto k = find(entry.dir);
    if (k == kept().end()) return;
    std::int64_t before = fileClock();
    struct stat st {};
    if (now == EntryNow::unknown)
        now = lstat(hostPath.c_str(), &st) == 0 ? EntryNow::file : EntryNow::gone;
    if (now == EntryNow::gone)
        removeEntry(k->listing, entry.name);
    else
        addEntry(k->listing, entry.name, st.st_mode ? typeOf(st) : std::uint8_t(DT_REG));
    // A step takes the listing as it is; the stamp it keeps is then that of the last
    // check, so the first check after the step reads the directory afresh.
    if (checkedInThisStep(*k)) return;
    if (!stampOf(k->hostDir, k->stamp)) {
        kept().erase(k);
        return;
    }
    k->syncedAt = before;
    markChecked(*k);
}

void forgetKeptListings() { kept().clear(); }

void beginLookupStep() { steps().current = ++steps().last; }

void endLookupStep() { steps().current = 0; }

} // namespace platform
