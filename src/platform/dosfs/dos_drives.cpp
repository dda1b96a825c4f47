// Drives and their current directories, as MS-DOS keeps them: C: is the host root,
// PAKPOST_DRIVES adds more, the directory of our command processor is a drive of its
// own (Z:), and every drive remembers its own current directory. The
// host's working directory follows the current directory of the current drive, so
// that a child program starts where DOS would have started it.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/internal/dos_host.h"

namespace platform {
namespace {

DriveTable& table() { return dosfs().drives; }

std::vector<std::string> splitHostPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string hostWorkingDirectory() {
    std::string buffer(4096, '\0');
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return "/";
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(buffer.find('\0')); // the directory, without the rest of the buffer
    return buffer;
}

// "A=/mnt/floppy;D=/srv/packet": a letter, '=', an absolute host directory. Entries
// that do not read so are left out; C: always stays the host root.
void addConfiguredDrives(DriveTable& t, std::string_view setting) {
    std::size_t start = 0;
    while (start < setting.size()) {
        std::size_t end = setting.find(';', start);
        if (end == std::string_view::npos) end = setting.size();
        std::string_view entry = setting.substr(start, end - start);
        start = end + 1;
        if (entry.size() < 3 || !isAsciiLetter(entry[0]) || entry[1] != '=' || entry[2] != '/')
            continue;
        char letter = asciiUpper(entry[0]);
        if (letter == 'C') continue;
        std::string root(entry.substr(2));
        while (!root.empty() && root.back() == '/')
            root.pop_back();
        DriveState& d = t.drives[letter - 'A'];
        d = DriveState{true, root, {}};
    }
}

// The directory of our command processor becomes a drive of its own, Z: as in DOS
// emulators, so that its DOS path is short wherever it is installed. A letter that the
// setting gives a directory stays the user's: the drive takes the next free one below.
void addCommandDrive(DriveTable& t) {
    t.commandLetter = 0;
    for (char letter = 'Z'; letter > 'C'; --letter) {
        DriveState& d = t.drives[letter - 'A'];
        if (d.present) continue;
        d = DriveState{true, commandProcessorHome(runningProgramDirectory()), {}};
        if (d.root == "/") d.root.clear();
        t.commandLetter = letter;
        return;
    }
}

void setUp(DriveTable& t) {
    for (DriveState& d : t.drives)
        d = DriveState{};
    t.drives['C' - 'A'] = DriveState{true, "", splitHostPath(hostWorkingDirectory())};
    if (const char* setting = std::getenv("PAKPOST_DRIVES")) addConfiguredDrives(t, setting);
    addCommandDrive(t);
    t.currentLetter = 'C';
    t.ready = true;
    if (const char* shown = std::getenv(placesVariable)) takePlaces(shown);
}

DriveTable& readyTable() {
    DriveTable& t = table();
    if (!t.ready) setUp(t);
    return t;
}

// Makes a place the current directory of its drive and the drive current.
DosError enter(char letter, std::vector<std::string> parts) {
    DriveTable& t = readyTable();
    DriveState& d = t.drives[letter - 'A'];
    std::string host = hostPathOfComponents(d, parts);
    if (chdir(host.c_str()) != 0) return dosErrorFromErrno(errno, true);
    d.current = std::move(parts);
    t.currentLetter = letter;
    return DosError::none;
}

} // namespace

DosfsState& dosfs() {
    static DosfsState state;
    return state;
}

DriveState& driveState(char letter) {
    letter = asciiUpper(letter);
    if (letter < 'A' || letter > 'Z') {
        table().absent = DriveState{};
        return table().absent;
    }
    return readyTable().drives[letter - 'A'];
}

std::string hostPathOfComponents(const DriveState& drive, const std::vector<std::string>& parts) {
    if (parts.empty()) return drive.root.empty() ? "/" : drive.root;
    std::string path = drive.root;
    for (const std::string& part : parts)
        path += '/' + part;
    return path;
}

std::string dosTextOfComponents(char letter, const std::vector<std::string>& parts) {
    std::string text{asciiUpper(letter), ':'};
    if (parts.empty()) return text + '\\';
    for (const std::string& part : parts)
        text += '\\' + dosNameOf(part);
    return text;
}

void initDrives() { setUp(table()); }

char currentDrive() { return readyTable().currentLetter; }

char commandProcessorDrive() { return readyTable().commandLetter; }

bool driveExists(char letter) { return driveState(letter).present; }

DosError setCurrentDrive(char letter) {
    letter = asciiUpper(letter);
    if (!driveExists(letter)) return DosError::invalidDrive;
    if (letter == currentDrive()) return DosError::none;
    DriveState& d = driveState(letter);
    // A current directory that has gone away since leaves the drive at its root.
    if (enter(letter, d.current) == DosError::none) return DosError::none;
    return enter(letter, {}) == DosError::none ? DosError::none : DosError::invalidDrive;
}

DosResult<std::string> currentDirectory(int drive) {
    char letter = drive == 0 ? currentDrive() : char('A' + drive - 1);
    if (drive < 0 || drive > 26 || !driveExists(letter)) return {{}, DosError::invalidDrive};
    const DriveState& d = driveState(letter);
    rememberPlace(letter, d.current);
    return {dosTextOfComponents(letter, d.current), DosError::none};
}

DosError changeDirectory(std::string_view path) {
    path = path.substr(0, path.find('\0'));
    if (path.size() == 2 && path[1] == ':' && isAsciiLetter(path[0]))
        return setCurrentDrive(path[0]) == DosError::none ? DosError::none : DosError::pathNotFound;
    SplitPath split = splitDosPath(path, currentDrive());
    if (split.name.empty() && split.dirParts.empty() && !split.fromRoot)
        return DosError::pathNotFound;
    DosResult<HostDir> dir = resolveDirectory(split, true);
    if (!dir.ok()) return dir.error;
    return enter(dir.value.drive, std::move(dir.value.parts));
}

} // namespace platform
