// Places the layer has shown in DOS form, so that their text leads back to them.
//
// Two host directories can share a DOS name (projects-2023 and projects-2024 are both
// PROJECTS). The lookup then takes the first in byte order, which is right for names
// a person types, but the program also hands back texts it was given by this layer:
// the start directory it returns to, the full name of the file to encode. Among
// entries with equal DOS names, the one on such a path wins, so those round trips
// land where they started. A child program (the command processor that runs the
// encoder) is handed such texts too, so the places go with it in PAKPOST_PLACES.
#include <algorithm>
#include <charconv>
#include <deque>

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

std::optional<std::string> nextOnPath(const std::vector<std::string>& path,
                                      const std::vector<std::string>& dirParts,
                                      std::string_view dosName) {
    if (path.size() <= dirParts.size()) return std::nullopt;
    if (!std::equal(dirParts.begin(), dirParts.end(), path.begin())) return std::nullopt;
    const std::string& next = path[dirParts.size()];
    if (dosNameOf(next) != dosName) return std::nullopt;
    return next;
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

std::optional<std::string> rememberedNext(char drive, const std::vector<std::string>& dirParts,
                                          std::string_view dosName) {
    const DriveState& d = driveState(drive);
    if (auto next = nextOnPath(d.current, dirParts, dosName)) return next;
    for (const Place& p : places())
        if (p.drive == drive)
            if (auto next = nextOnPath(p.parts, dirParts, dosName)) return next;
    return std::nullopt;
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
