// The host side of the DOS file view, shared by the platform layer's own files only:
// the errno table, the drive table, splitting DOS paths and finding host entries.
// Nothing above src/platform/ includes this.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ascii.h"
#include "platform/dos_error.h"

struct stat;

namespace platform {

// ---- dot entries and environment names, as DOS reads them ----------------------------
inline bool isDotEntry(std::string_view name) { return name == "." || name == ".."; }
// An environment entry "NAME=value" of the given upper-case name, compared as DOS does.
inline bool entryNamed(std::string_view entry, std::string_view upperName) {
    std::size_t eq = entry.find('=');
    if (eq == std::string_view::npos || eq != upperName.size()) return false;
    for (std::size_t i = 0; i < eq; ++i)
        if (asciiUpper(entry[i]) != upperName[i]) return false;
    return true;
}

// ---- the one table from errno to DOS error codes ---------------------------------
// ENOENT means "file not found" for the last name of a path; callers that know a
// directory on the way is missing pass inPath and get pathNotFound instead.
DosError dosErrorFromErrno(int errnoValue, bool inPath = false);
// The same table's answer for a program EXEC could not start.
DosError execErrorFromErrno(int errnoValue);

// ---- the running program and our command processor -----------------------------------
std::string runningProgramFile();        // host path of the running program, "" if unknown
std::string runningProgramDirectory();
// The host directory of our command processor for a program in programDir: programDir
// itself when it holds one (a build tree), else ../libexec/pakpost beside it when that
// does (an installation), else programDir.
std::string commandProcessorHome(const std::string& programDir);

// ---- drives ------------------------------------------------------------------------
struct DriveState {
    bool present = false;
    std::string root;                     // host directory of the drive's root, no trailing '/'
    std::vector<std::string> current;     // host names from the root to the current directory
};
// Index 0 is A:. Set up from PAKPOST_DRIVES on first use or by initDrives.
DriveState& driveState(char letter);
std::string hostPathOfComponents(const DriveState& drive, const std::vector<std::string>& parts);
// The DOS text of a place on a drive: "C:\" for the root, "C:\HOME\HAM" below it.
std::string dosTextOfComponents(char letter, const std::vector<std::string>& parts);

// ---- DOS paths taken apart -----------------------------------------------------------
struct SplitPath {
    char drive = 'C';                     // the named drive, or the current one
    bool fromRoot = false;                // began with a separator (after the drive)
    std::vector<std::string> dirParts;    // components before the last separator, raw
    std::string name;                     // after the last separator (empty after a trailing one)
};
// Pure: cuts the path at its first NUL byte (DOS takes ASCIIZ names), takes a leading
// "X:" as the drive, splits at either separator.
SplitPath splitDosPath(std::string_view path, char currentDriveLetter);

// A directory on a drive, found by the lookup rules: the host names from the drive's root.
struct HostDir {
    char drive = 'C';
    std::vector<std::string> parts;
    std::string hostPath;
};
// Starts at the drive's root or current directory and walks the given components as
// directories ("." and empty ones skipped, ".." one up, never above the root).
// Errors: pathNotFound (missing drive or directory on the way), accessDenied.
DosResult<HostDir> resolveDirectory(const SplitPath& path, bool includeName);

// What a lookup may accept: any entry, only a directory, or a program run by its
// stem (a regular executable file without an extension).
enum class Want : std::uint8_t { any, directory, program };
// The host name of the entry in dir that the lookup rules find for the given name.
// A name in DOS form (as the layer shows names) first finds the entry on a path the
// layer has shown (rememberPlace): the one that goes on longest with the components
// that follow (in DOS form), among equals the newest. Then the host name itself, then
// ignoring letter case, then equal DOS names, each the first in byte order of host
// names. Nothing when no entry is found.
std::optional<std::string> findHostEntry(const HostDir& dir, std::string_view name, Want want,
                                         std::span<const std::string> following = {});
// The other entries that a name in DOS form may mean in dir, after the one findHostEntry
// took: the entries of remembered paths, then every entry of that DOS name in byte order
// of host names. A path whose rest does not go on from the first finds its way on
// through these. Empty for a name not in DOS form: a host spelling means its own entry.
std::vector<std::string> otherHostEntries(const HostDir& dir, std::string_view name, Want want,
                                          std::string_view taken,
                                          std::span<const std::string> following = {});
// As findHostEntry, and a program name ending in .EXE, .COM or .BAT that finds nothing
// finds the program installed under its bare stem. aliased tells that this happened.
std::optional<std::string> findHostEntryOrProgram(const HostDir& dir, std::string_view name,
                                                  bool* aliased = nullptr,
                                                  std::span<const std::string> following = {});
// Whether a name reads as the layer shows names: its own DOS name.
bool inDosForm(std::string_view name);
// Paths shown in DOS form (current directories, full paths), newest first, a few dozen.
void rememberPlace(char drive, const std::vector<std::string>& parts);
// The host names that continue a remembered path (or the drive's current directory)
// from dirParts with an entry of the given DOS name, best first: the longest agreement
// with the following components (DOS names), among equals the newest place.
std::vector<std::string> rememberedNext(char drive, const std::vector<std::string>& dirParts,
                                        std::string_view dosName,
                                        std::span<const std::string> following = {});
// The remembered places as the text of the setting PAKPOST_PLACES, newest first, each
// its drive letter, the byte length of its host path below the drive's root, ':' and
// that path ("C24:home/ham/projects-2024"); EXEC hands it to the child, whose layer
// takes it at start, so that DOS paths the program hands on lead where they led here.
inline constexpr const char* placesVariable = "PAKPOST_PLACES";
std::string placesSetting();
// Remembers the places of such a text; what does not read so ends it.
void takePlaces(std::string_view setting);
std::string joinHost(const std::string& dir, std::string_view name);

// ---- listings kept between lookups (dos_dir_cache.cpp) ------------------------------
// The entries are deques: the layer's own deletes come mostly at the front (a job's
// parts in order), where a deque removes an entry without moving the others.
struct DirListing {
    std::deque<std::string> names;        // byte order, "." and ".." left out
    std::deque<std::uint8_t> types;       // the d_type of each (DT_UNKNOWN when not told)
    std::deque<std::string> dosNames;     // the DOS name of each
    std::vector<std::uint32_t> byDosName; // positions in names, by DOS name, then byte order
};
// The entries of a host directory in byte order, kept and used again while the
// directory is unchanged; nothing when it cannot be read (errno tells why). Good until
// the next call of these functions.
const DirListing* keptListing(const std::string& hostDir);
// The listing kept of a directory when there is one and it still holds; never reads one.
const DirListing* listingKeptFor(const std::string& hostDir);
// What a listing tells of an entry without asking the host: not there, a plain file, a
// directory, or unknown (a link or other kind, or no listing).
enum class KeptKind : std::uint8_t { unknown, absent, file, directory };
KeptKind keptKindOf(const DirListing* listing, std::string_view name);
// The positions in names of the entries with the given DOS name, in byte order, good
// until the listing next changes.
std::span<const std::uint32_t> namesakePositions(const DirListing& listing,
                                                 std::string_view dosName);
// Which entry of its DOS name each entry is (0 for the first in byte order), by position.
std::vector<std::uint16_t> namesakeNumbers(const DirListing& listing);
// The same number of the one entry at a position of names.
std::uint16_t namesakeNumberOf(const DirListing& listing, std::size_t position);
// After each create and delete of an entry by the layer, which found its host path by a
// lookup in the directory just before: a kept listing of the directory takes the entry
// as it now is, there as a file, gone, or as a look at it finds it.
enum class EntryNow : std::uint8_t { unknown, file, gone };
void directoryChanged(const std::string& hostPath, EntryNow now);
// Unlinks a host entry and tells a kept listing of its directory.
DosError removeHostEntry(const std::string& hostPath);
// After a child program has run: it may have changed any directory.
void forgetKeptListings();

// The DOS device a path names ("NUL", "EMMXXXX0"), whatever directory precedes it.
enum class DosDevice : std::uint8_t { none, nul, ems };
DosDevice deviceOf(std::string_view path);
// The device a path means: NUL only where no host entry answers to the path.
DosDevice deviceAt(std::string_view path);

// ---- handles -------------------------------------------------------------------------
// A host file descriptor as a DOS handle; one beyond the 16-bit range is closed again
// (too many open files), a failed open (-1) gives the DOS error of errno.
DosResult<std::uint16_t> handleOfDescriptor(int fd);

// ---- attributes of a host entry -----------------------------------------------------
std::uint8_t attributesOf(const std::string& hostPath, const struct stat& st);
// Keeps the hidden and system bits in user.DOSATTRIB of an open file or a path; a file
// system without extended attributes drops them without an error.
void storeHiddenSystem(int fd, std::uint8_t attr);
void storeHiddenSystem(const std::string& hostPath, std::uint8_t attr);

} // namespace platform
