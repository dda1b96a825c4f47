// Places the layer has shown in DOS form, so that their text leads back to them.
//
// Two host directories can share a DOS name (projects-2023 and projects-2024 are both
// PROJECTS). The lookup then takes the first in byte order, which is right for names
// a person types, but the program also hands back texts it was given by this layer:
// the start directory it returns to, the full name of the file to encode. Among
// entries with equal DOS names, the one on such a path wins, so those round trips
// land where they started.
#include <algorithm>
#include <deque>

#include "platform/dos_files.h"
#include "platform/dos_host.h"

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

std::optional<std::string> nextOnPath(const std::vector<std::string>& path,
                                      const std::vector<std::string>& dirParts, std::string_view dosName) {
    if (path.size() <= dirParts.size()) return std::nullopt;
    if (!std::equal(dirParts.begin(), dirParts.end(), path.begin())) return std::nullopt;
    const std::string& next = path[dirParts.size()];
    if (dosNameOf(next) != dosName) return std::nullopt;
    return next;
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

std::optional<std::string> rememberedNext(char drive, const std::vector<std::string>& dirParts,
                                          std::string_view dosName) {
    const DriveState& d = driveState(drive);
    if (auto next = nextOnPath(d.current, dirParts, dosName)) return next;
    for (const Place& p : places())
        if (p.drive == drive)
            if (auto next = nextOnPath(p.parts, dirParts, dosName)) return next;
    return std::nullopt;
}

} // namespace platform
