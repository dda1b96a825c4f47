// DOS paths and host paths, one into the other.
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/internal/dos_host.h"

namespace platform {
namespace {

// The directory of a path and the name in it, ready for a lookup of that name.
struct Place {
    HostDir dir;
    std::string name; // empty when the path names the directory itself
};

DosResult<Place> placeOf(const SplitPath& split) {
    bool namesDirectory = split.name.empty() || isDotEntry(split.name);
    DosResult<HostDir> dir = resolveDirectory(split, namesDirectory);
    if (!dir.ok()) return {{}, dir.error};
    return {{std::move(dir.value), namesDirectory ? std::string() : split.name}, DosError::none};
}

// The host entry a path names by the lookup rules alone, devices aside.
DosResult<std::string> entryPathOf(std::string_view dosPath) {
    DosResult<Place> place = placeOf(splitDosPath(dosPath, currentDrive()));
    if (!place.ok()) return {{}, place.error};
    if (place.value.name.empty()) return {place.value.dir.hostPath, DosError::none};
    std::optional<std::string> found = findHostEntryOrProgram(place.value.dir, place.value.name);
    if (!found) return {{}, DosError::fileNotFound};
    return {joinHost(place.value.dir.hostPath, *found), DosError::none};
}

} // namespace

// A host file named like a device is that file: nul.zip is not NUL. EMMXXXX0 is the
// program's own probe for expanded memory and stays the device wherever it is asked for.
DosDevice deviceAt(std::string_view path) {
    DosDevice device = deviceOf(path);
    if (device == DosDevice::nul && entryPathOf(path).ok()) return DosDevice::none;
    return device;
}

DosResult<std::string> hostPathOf(std::string_view dosPath) {
    DosResult<std::string> entry = entryPathOf(dosPath);
    if (!entry.ok() && deviceOf(dosPath) == DosDevice::nul) return {"/dev/null", DosError::none};
    return entry;
}

DosResult<std::string> hostPathForCreate(std::string_view dosPath) {
    if (deviceAt(dosPath) == DosDevice::nul) return {"/dev/null", DosError::none};
    SplitPath split = splitDosPath(dosPath, currentDrive());
    if (split.name.empty()) return {{}, DosError::pathNotFound};
    DosResult<Place> place = placeOf(split);
    if (!place.ok()) return {{}, place.error};
    // "." or "..": the directory itself, which the create then refuses.
    if (place.value.name.empty()) return {place.value.dir.hostPath, DosError::none};
    const std::string& dir = place.value.dir.hostPath;
    std::optional<std::string> found = findHostEntry(place.value.dir, place.value.name, Want::any);
    return {joinHost(dir, found ? *found : place.value.name), DosError::none};
}

// As the run time's FExpand: the drive, the directories from the root, "." and ".."
// resolved, capitals. Components that exist show their DOS names, so the result is
// the name a directory listing would show; the rest keep the text given.
std::string fullPath(std::string_view path) {
    SplitPath split = splitDosPath(path, currentDrive());
    const DriveState& drive = driveState(split.drive);
    std::vector<std::string> shown; // DOS text of each component
    std::vector<std::string> host;  // host names, while they still exist
    if (!split.fromRoot && drive.present) {
        host = drive.current;
        for (const std::string& part : host)
            shown.push_back(dosNameOf(part));
    }
    bool existing = drive.present;
    std::vector<std::string> parts = split.dirParts;
    parts.push_back(split.name);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!shown.empty()) shown.pop_back();
            if (host.size() > shown.size()) host.pop_back();
            existing = drive.present && host.size() == shown.size();
            continue;
        }
        std::optional<std::string> found;
        bool aliased = false;
        if (existing)
            found = findHostEntryOrProgram({split.drive, host, hostPathOfComponents(drive, host)},
                                           part, &aliased,
                                           {parts.begin() + std::ptrdiff_t(i) + 1, parts.end()});
        existing = found.has_value();
        if (found) host.push_back(*found);
        shown.push_back(found && !aliased ? dosNameOf(*found) : asciiUpper(part));
    }
    if (drive.present) rememberPlace(split.drive, host);
    std::string text{split.drive, ':'};
    if (shown.empty()) return text + '\\';
    for (const std::string& part : shown)
        text += '\\' + part;
    return text;
}

std::string dosPathOfHost(std::string_view hostPath) {
    std::string absolute(hostPath);
    if (absolute.empty() || absolute[0] != '/') {
        std::string cwd(4096, '\0');
        if (getcwd(cwd.data(), cwd.size())) {
            cwd.resize(cwd.find('\0'));
            absolute = joinHost(cwd, hostPath);
        }
    }
    // A host name may hold a '\\', which DOS would take for a separator; such a name is
    // handed on by its DOS name, which the lookup finds as well.
    std::string text = "C:";
    std::size_t start = 1;
    while (start <= absolute.size()) {
        std::size_t end = std::min(absolute.find('/', start), absolute.size());
        std::string_view name = std::string_view(absolute).substr(start, end - start);
        text += '\\';
        text += name.find('\\') == std::string_view::npos ? std::string(name) : dosNameOf(name);
        start = end + 1;
    }
    return text;
}

} // namespace platform
