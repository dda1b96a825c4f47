// Places the layer has shown in DOS form, so that their text leads back to them.
//
// Several host entries can share a DOS name (projects-2023 and projects-2024 are both
// PROJECTS; file.zip and FILE.ZIP are both FILE.ZIP). The program hands back texts this
// layer gave it: the start directory it returns to, the entry chosen in a listing, the
// full name of the file to encode. A name in DOS form therefore first finds the entry
// on such a path, before any other rule, so those round trips land where they started.
// Of two such paths the one that goes on longer with the components asked for wins,
// then the newer. A child program (the command processor that runs the encoder) is
// handed such texts too, so the places go with it in PAKPOST_PLACES.
#include <algorithm>
#include <charconv>
#include <deque>
#include <span>

#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/internal/dos_host.h"

namespace platform {
namespace {

struct Place {
    char drive;
    std::vector<std::string> parts;
};

constexpr std::size_t placesKept = 32;

std::deque<Place>& places() {
    static std::deque<Place> kept;
    return kept;
}

// How far a remembered path follows the components asked for: 0 when it does not
// continue dirParts with an entry of the DOS name, else 1 and one more for each of the
// following components (in DOS form) that it goes on with.
std::size_t agreement(const std::vector<std::string>& path,
                      const std::vector<std::string>& dirParts, std::string_view dosName,
                      std::span<const std::string> following) {
    if (path.size() <= dirParts.size()) return 0;
    if (!std::equal(dirParts.begin(), dirParts.end(), path.begin())) return 0;
    if (dosNameOf(path[dirParts.size()]) != dosName) return 0;
    std::size_t agreed = 1;
    for (const std::string& part : following) {
        std::size_t at = dirParts.size() + agreed;
        if (at >= path.size() || dosNameOf(path[at]) != part) break;
        ++agreed;
    }
    return agreed;
}

std::string joinedParts(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "/") + part;
    return text;
}

std::vector<std::string> splitParts(std::string_view text) {
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = std::min(text.find('/', start), text.size());
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

void rememberPlace(char drive, const std::vector<std::string>& parts) {
    if (parts.empty()) return;
    std::deque<Place>& kept = places();
    auto same = [&](const Place& p) { return p.drive == drive && p.parts == parts; };
    kept.erase(std::remove_if(kept.begin(), kept.end(), same), kept.end());
    kept.push_front({drive, parts});
    if (kept.size() > placesKept) kept.pop_back();
}

std::vector<std::string> rememberedNext(char drive, const std::vector<std::string>& dirParts,
                                        std::string_view dosName,
                                        std::span<const std::string> following) {
    struct Candidate {
        std::size_t agreed;
        const std::string* name;
    };
    std::vector<Candidate> candidates;
    auto consider = [&](const std::vector<std::string>& path) {
        if (std::size_t agreed = agreement(path, dirParts, dosName, following))
            candidates.push_back({agreed, &path[dirParts.size()]});
    };
    for (const Place& p : places())
        if (p.drive == drive) consider(p.parts);
    consider(driveState(drive).current);
    // The longest agreement first; among equals the newest place, the current directory last.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.agreed > b.agreed; });
    std::vector<std::string> names;
    for (const Candidate& c : candidates)
        if (std::find(names.begin(), names.end(), *c.name) == names.end()) names.push_back(*c.name);
    return names;
}

namespace {

// The directory of a search's entry and the host name of the entry in it.
DosResult<std::pair<HostDir, std::string>> entryOfNamesake(std::string_view dosPath,
                                                            std::uint16_t namesake) {
    SplitPath split = splitDosPath(dosPath, currentDrive());
    DosResult<HostDir> dir = resolveDirectory(split, false);
    if (!dir.ok()) return {{}, dir.error};
    const DirListing* listing = keptListing(dir.value.hostPath);
    if (!listing) return {{}, DosError::pathNotFound};
    std::span<const std::uint32_t> at = namesakePositions(*listing, dosNameOf(split.name));
    if (namesake >= at.size()) return {{}, DosError::fileNotFound};
    return {{std::move(dir.value), listing->names[at[namesake]]}, DosError::none};
}

} // namespace

DosError rememberEntry(std::string_view dosPath, std::uint16_t namesake) {
    auto entry = entryOfNamesake(dosPath, namesake);
    if (!entry.ok()) return entry.error;
    std::vector<std::string> parts = entry.value.first.parts;
    parts.push_back(entry.value.second);
    rememberPlace(entry.value.first.drive, parts);
    return DosError::none;
}

std::string hostNameOfEntry(std::string_view dosPath, std::uint16_t namesake) {
    auto entry = entryOfNamesake(dosPath, namesake);
    return entry.ok() ? utf8ToCp437(entry.value.second) : std::string();
}

// A host name may hold any byte but '/' (and NUL), so no separator could tell where
// one place ends: each place gives the length of its path instead.
std::string placesSetting() {
    std::string setting;
    for (const Place& p : places()) {
        std::string path = joinedParts(p.parts);
        setting += p.drive + std::to_string(path.size()) + ':' + path;
    }
    return setting;
}

void takePlaces(std::string_view setting) {
    std::vector<Place> taken;
    while (setting.size() >= 3) {
        char drive = setting[0];
        std::size_t length = 0;
        const char* digits = setting.data() + 1;
        auto [end, error] = std::from_chars(digits, setting.data() + setting.size(), length);
        std::size_t at = std::size_t(end - setting.data());
        if (error != std::errc() || end == digits || at >= setting.size() || setting[at] != ':' ||
            length == 0 || length > setting.size() - at - 1)
            break;
        taken.push_back({drive, splitParts(setting.substr(at + 1, length))});
        setting.remove_prefix(at + 1 + length);
    }
    // Oldest first, so that the newest ends up at the head, as in the parent.
    for (auto p = taken.rbegin(); p != taken.rend(); ++p)
        rememberPlace(p->drive, p->parts);
}

} // namespace platform
