// The host side of the DOS file view, shared by the files of the dosfs room only: the
// errno table, the drive table, splitting DOS paths, finding host entries, the kept
// listings and the room's record. Nothing outside src/platform/dosfs/ includes this.
#pragma once

#include <array>
#include <climits>
#include <csignal>
#include <cstdint>
#include <deque>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ascii.h"
#include "platform/dos_error.h"

struct stat;

namespace platform {

// ---- dot entries ----------------------------
inline bool isDotEntry(std::string_view name) { return name == "." || name == ".."; }

// ---- the one table from errno to DOS error codes ---------------------------------
// ENOENT means "file not found" for the last name of a path; callers that know a
// directory on the way is missing pass inPath and get pathNotFound instead.
DosError dosErrorFromErrno(int errnoValue, bool inPath = false);

// ---- the running program and our command processor -----------------------------------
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
// Remembers the places of such a text; what does not read so ends it.
void takePlaces(std::string_view setting);
std::string joinHost(const std::string& dir, std::string_view name);

// ---- patterns as DOS compares them (dos_names.cpp) -----------------------------------
// The 11 characters of a name or pattern that DOS compares, fields blank-padded.
using FcbName = std::array<char, 11>;
FcbName fcbPatternOf(std::string_view dosPattern); // '*' fills the rest of its field with '?'
// As matchesPattern, with the pattern made once for many names.
bool matchesFcbPattern(const FcbName& pattern, std::string_view dosName);

// ---- listings kept between lookups (dos_dir_cache.cpp) ------------------------------
// The entries of a directory in the order the directory gave them, each with its DOS
// name, found by a hash of the DOS name: every rule of a lookup (the host name, the name
// ignoring case, the DOS name) finds only entries of the name's DOS name. Nothing is
// sorted until a search asks for an order; an entry the layer deletes stays as a gap.
// The names lie one after another in one text, each host name followed by its DOS name,
// so that a directory of tens of thousands of entries is a few allocations.
struct DirListing {
    static constexpr std::uint8_t gone = 0xFF; // the type of a deleted entry
    struct Entry {
        std::uint32_t at = 0;         // where its host name begins in text
        std::uint16_t nameLength = 0; // its DOS name follows the host name
        std::uint8_t dosLength = 0;
        std::uint8_t type = 0;  // the d_type (DT_UNKNOWN when not told), or gone
        std::uint32_t next = 0; // the next position of the same hash
    };
    std::string text;
    std::vector<Entry> entries;         // "." and ".." left out
    std::vector<std::uint32_t> buckets; // first position of each hash, or none

    std::uint32_t size() const { return std::uint32_t(entries.size()); }
    std::string_view name(std::uint32_t i) const {
        return {text.data() + entries[i].at, entries[i].nameLength};
    }
    std::string_view dosName(std::uint32_t i) const {
        return {text.data() + entries[i].at + entries[i].nameLength, entries[i].dosLength};
    }
    std::uint8_t type(std::uint32_t i) const { return entries[i].type; }
};
// The entries of a host directory, kept and used again until an event drops it
// (forgetKeptListings); nothing when it cannot be read (errno tells why). Good until the
// next call of these functions.
const DirListing* keptListing(const std::string& hostDir);
// The listing kept of a directory when there is one; never reads one.
const DirListing* listingKeptFor(const std::string& hostDir);
// What a listing tells of an entry without asking the host: not there, a plain file, a
// directory, or unknown (a link or other kind, or no listing).
enum class KeptKind : std::uint8_t { unknown, absent, file, directory };
KeptKind keptKindOf(const DirListing* listing, std::string_view name);
// The positions in names of the entries with the given DOS name, in byte order of host
// names: the namesakes, the first numbered 0.
std::vector<std::uint32_t> namesakePositions(const DirListing& listing, std::string_view dosName);
// The entry of a host name and its namesake number, when the listing holds it.
struct ListedEntry {
    std::uint32_t position = 0;
    std::uint16_t namesake = 0;
};
std::optional<ListedEntry> listedEntry(const DirListing& listing, std::string_view name);
// The entries a search can report (names not beginning with '.') whose DOS name matches
// the DOS pattern, or all of them, in byte order of host names, each with its namesake
// number.
std::vector<ListedEntry> entriesInOrder(const DirListing& listing,
                                        std::optional<std::string_view> dosPattern);
// After each create and delete of an entry by the layer, which found its host path by a
// lookup in the directory just before: a kept listing of the directory takes the entry
// as it now is, there as a file, gone, or as a look at it finds it.
enum class EntryNow : std::uint8_t { unknown, file, gone };
void directoryChanged(const std::string& hostPath, EntryNow now);
// Safe in a signal handler: every kept listing is dropped at the next lookup.
void dropKeptListingsSoon();
// Unlinks a host entry and tells a kept listing of its directory.
DosError removeHostEntry(const std::string& hostPath);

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

// ---- the room's state ------------------------------------------------------------
// Everything the file view keeps between calls, in one record; a test makes a fresh one.
struct DriveTable {
    bool ready = false;
    char currentLetter = 'C';
    char commandLetter = 0; // the drive of our command processor; 0: none
    DriveState drives[26];
    DriveState absent; // what a letter outside A..Z finds
};
struct ShownPlace {
    char drive;
    std::vector<std::string> parts;
};
struct KeptDirectory {
    std::string hostDir;
    DirListing listing;
};
// The host place of an own file, saved when it is made, for a removal that may run in a
// signal handler (own_files.cpp).
struct SavedFile {
    int fd = -1;
    char hostPath[PATH_MAX] = {};
};
struct DosfsState {
    DriveTable drives;
    std::deque<ShownPlace> places;               // shown in DOS form, newest first
    std::list<KeptDirectory> kept;               // the kept listings, the newest used first
    volatile std::sig_atomic_t dropKeptSoon = 0; // set where nothing may be freed
    SavedFile savedFiles[4];
};
// The one record of the room; made on first use, which start-up's initDrives is.
DosfsState& dosfs();

} // namespace platform
