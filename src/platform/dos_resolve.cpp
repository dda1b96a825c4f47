// Taking a DOS path apart and walking its directories from a drive's root or current
// directory, one component at a time by the lookup rules.
#include "platform/dos_files.h"
#include "platform/internal/dos_host.h"

namespace platform {

SplitPath splitDosPath(std::string_view path, char currentDriveLetter) {
    path = path.substr(0, path.find('\0'));
    SplitPath split;
    split.drive = asciiUpper(currentDriveLetter);
    if (path.size() >= 2 && path[1] == ':' && isAsciiLetter(path[0])) {
        split.drive = asciiUpper(path[0]);
        path.remove_prefix(2);
    }
    split.fromRoot = !path.empty() && isSeparator(path[0]);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !isSeparator(path[i])) continue;
        std::string part(path.substr(start, i - start));
        if (i == path.size())
            split.name = std::move(part);
        else
            split.dirParts.push_back(std::move(part));
        start = i + 1;
    }
    if (split.fromRoot && !split.dirParts.empty() && split.dirParts.front().empty())
        split.dirParts.erase(split.dirParts.begin());
    return split;
}

namespace {

// The walk of a path's directories. Each component takes the entry the lookup rules give
// it; where what follows then does not go on (a directory or the named entry missing),
// the component's other entries of its DOS name are tried in turn, so that of several
// namesakes the one the whole path leads through is found.
struct Walk {
    const DriveState& drive;
    const std::vector<std::string>& parts;
    std::size_t walked;           // parts[0..walked) are directories to walk
    const std::string* lastName;  // looked for in the last directory; null for none
    // Directories entered at most: many namesakes on many levels would otherwise take
    // their product in steps to find that a name to be created is nowhere yet.
    int budget = 4096;
};

void enter(HostDir& dir, const std::string& entry) {
    dir.parts.push_back(entry);
    dir.hostPath = joinHost(dir.hostPath, entry);
}

void leave(const Walk& w, HostDir& dir) {
    dir.parts.pop_back();
    dir.hostPath = hostPathOfComponents(w.drive, dir.parts);
}

bool leadsOn(Walk& w, HostDir& dir, std::size_t i);

// Component i into an entry, and the rest of the walk from it.
bool through(Walk& w, HostDir& dir, std::size_t i, const std::string& entry) {
    if (w.budget-- <= 0) return false;
    enter(dir, entry);
    if (leadsOn(w, dir, i + 1)) return true;
    leave(w, dir);
    return false;
}

// True when parts[i..walked) lead through directories and the last name is found.
bool leadsOn(Walk& w, HostDir& dir, std::size_t i) {
    if (i == w.walked) return !w.lastName || findHostEntryOrProgram(dir, *w.lastName).has_value();
    const std::string& part = w.parts[i];
    if (part.empty() || part == ".") return leadsOn(w, dir, i + 1);
    if (part == "..") {
        HostDir up = dir;
        if (!up.parts.empty()) leave(w, up);
        if (!leadsOn(w, up, i + 1)) return false;
        dir = std::move(up);
        return true;
    }
    std::span<const std::string> following(w.parts.begin() + std::ptrdiff_t(i) + 1, w.parts.end());
    std::optional<std::string> first = findHostEntry(dir, part, Want::directory, following);
    if (first && through(w, dir, i, *first)) return true;
    for (const std::string& other :
         otherHostEntries(dir, part, Want::directory, first.value_or(""), following))
        if (through(w, dir, i, other)) return true;
    return false;
}

// The name the walk must find at its end: a plain name, not a pattern or a directory.
const std::string* lastNameOf(const SplitPath& path, bool includeName) {
    if (includeName || path.name.empty() || isDotEntry(path.name) || hasWildcards(path.name))
        return nullptr;
    return &path.name;
}

} // namespace

DosResult<HostDir> resolveDirectory(const SplitPath& path, bool includeName) {
    const DriveState& d = driveState(path.drive);
    if (!d.present) return {{}, DosError::pathNotFound};
    HostDir dir{path.drive, path.fromRoot ? std::vector<std::string>{} : d.current, {}};
    dir.hostPath = hostPathOfComponents(d, dir.parts);
    std::vector<std::string> parts = path.dirParts;
    if (!path.name.empty()) parts.push_back(path.name);
    std::size_t walked = includeName || path.name.empty() ? parts.size() : parts.size() - 1;
    HostDir whole = dir;
    Walk walk{d, parts, walked, lastNameOf(path, includeName)};
    if (leadsOn(walk, whole, 0)) return {whole, DosError::none};
    // Nothing leads to the name: the directories by the lookup rules alone.
    for (std::size_t i = 0; i < walked; ++i) {
        const std::string& part = parts[i];
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!dir.parts.empty()) dir.parts.pop_back();
            dir.hostPath = hostPathOfComponents(d, dir.parts);
            continue;
        }
        // What follows the component helps a shown path find its way back.
        std::span<const std::string> following(parts.begin() + std::ptrdiff_t(i) + 1, parts.end());
        std::optional<std::string> found = findHostEntry(dir, part, Want::directory, following);
        if (!found) return {{}, DosError::pathNotFound};
        dir.parts.push_back(*found);
        dir.hostPath = joinHost(dir.hostPath, *found);
    }
    return {std::move(dir), DosError::none};
}

} // namespace platform
