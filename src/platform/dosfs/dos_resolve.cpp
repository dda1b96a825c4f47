// Taking a DOS path apart and walking its directories from a drive's root or current
// directory, one component at a time by the lookup rules.
#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/internal/dos_host.h"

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
    // The loop runs one step past the last character, so the text after the final separator
    // becomes the name even when it is empty. For "C:\A\B\" the pieces are "", "A", "B" and "",
    // which leaves an empty name.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !isSeparator(path[i])) continue;
        std::string part(path.substr(start, i - start));
        if (i == path.size())
            split.name = std::move(part);
        else
            split.dirParts.push_back(std::move(part));
        start = i + 1;
    }
    // The leading separator yields one empty piece, dropped here as fromRoot already tells it.
    // Empty pieces from doubled separators may stay; resolveDirectory skips them.
    if (split.fromRoot && !split.dirParts.empty() && split.dirParts.front().empty())
        split.dirParts.erase(split.dirParts.begin());
    return split;
}

DosResult<HostDir> resolveDirectory(const SplitPath& path, bool includeName) {
    const DriveState& d = driveState(path.drive);
    if (!d.present) return {{}, DosError::pathNotFound};
    // A path such as "D:X" starts at the current directory of D:, whichever drive is current.
    HostDir dir{path.drive, path.fromRoot ? std::vector<std::string>{} : d.current, {}};
    dir.hostPath = hostPathOfComponents(d, dir.parts);
    std::vector<std::string> parts = path.dirParts;
    if (!path.name.empty()) parts.push_back(path.name);
    // A name that is not walked still stays in parts, so lookups of the directories before it see
    // it among the following components: for A\B\C.TXT, the lookup of A gets B and C.TXT. The
    // subtraction cannot wrap, since a non-empty name was just pushed.
    std::size_t walked = includeName || path.name.empty() ? parts.size() : parts.size() - 1;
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
        // Both fields advance together, because the next lookup searches in dir.
        dir.parts.push_back(*found);
        dir.hostPath = joinHost(dir.hostPath, *found);
    }
    return {std::move(dir), DosError::none};
}

} // namespace platform
