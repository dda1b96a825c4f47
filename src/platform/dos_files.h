// The DOS view of the host file system: drives, paths with either separator, 8.3
// names, directory searches with attribute masks, file handles, attributes, packed
// dates and free space. Everything above the platform layer reaches files here.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "dos_error.h"

namespace platform {

// ---- drives and current directories --------------------------------------------
// Reads PAKPOST_DRIVES ("A=/mnt/floppy;D=/srv/packet"); C: is the host root and its
// current directory the host's working directory; the directory of our command
// processor is the drive commandProcessorDrive (environment.h). Also takes the places a parent
// program had shown (PAKPOST_PLACES, set by EXEC). Called once by platformStart.
void initDrives();
char currentDrive();                       // 'A'..'Z'
DosError setCurrentDrive(char letter);     // invalidDrive for a letter without a drive
bool driveExists(char letter);
// Full DOS path of the current directory of a drive (0 = current, 1 = A, ...), with
// its drive letter: "C:\" for a root, "C:\HOME\HAM" otherwise (no trailing "\").
DosResult<std::string> currentDirectory(int drive = 0);
// Changes the current directory; a leading drive letter makes that drive current too.
DosError changeDirectory(std::string_view path);

// ---- names and paths -----------------------------------------------------------
bool isSeparator(char c);                  // '\' or '/'
int lastSeparator(std::string_view s);     // 1-based position of the last separator, 0 if none
bool containsSeparator(std::string_view s);
std::string dosNameOf(std::string_view hostName);     // antenna_design_v2.zip -> ANTENNA_.ZIP
std::string dosPatternOf(std::string_view pattern);   // made like a DOS name, '*' and '?' kept
bool matchesPattern(std::string_view dosPattern, std::string_view dosName);
bool hasWildcards(std::string_view s); // a '*' or '?' in it
// The full DOS form of a path: drive, directories from the root, "." and ".." resolved,
// '\' separators, a to z in capitals; existing components by their DOS names.
std::string fullPath(std::string_view path);
// Host path of an existing entry, found component by component by the lookup rules.
DosResult<std::string> hostPathOf(std::string_view dosPath);
// Host path at which to create a file: the directory part must exist (pathNotFound
// otherwise); an existing entry is reached as by hostPathOf, a new one keeps the name given.
DosResult<std::string> hostPathForCreate(std::string_view dosPath);
// "C:" followed by a host path with '\' separators, so a host path can be handed on.
std::string dosPathOfHost(std::string_view hostPath);

// ---- attributes and dates ------------------------------------------------------
enum : std::uint8_t {
    attrReadOnly = 0x01,
    attrHidden = 0x02,
    attrSystem = 0x04,
    attrVolume = 0x08,
    attrDirectory = 0x10,
    attrArchive = 0x20,
    attrAnyFile = 0x3F,
};
DosResult<std::uint8_t> getAttributes(std::string_view path);
// What a program that reads a file whole would find at a path: a regular file it may
// read, one it may not, a directory, something else (a FIFO, a socket, a device, the
// NUL device), or nothing.
enum class FileKind : std::uint8_t { missing, readable, unreadable, directory, special };
FileKind fileKind(std::string_view path);
DosError setAttributes(std::string_view path, std::uint8_t attr);
// Packed DOS date (high 16 bits) and time (low 16 bits) of a host time, local time,
// years clamped to 1980..2107.
std::uint32_t packedDosTime(std::time_t t);

// ---- directory search (find first / find next) ---------------------------------
struct SearchRec {
    std::uint8_t attr = 0;
    std::uint32_t time = 0;    // packed DOS date and time
    std::int32_t size = 0;
    char name[13] = {};        // DOS name, NUL-terminated
    // Which of the directory's host entries of this DOS name it is, in byte order of
    // host names, 0 for the first: what tells two entries of one DOS name apart.
    std::uint16_t namesake = 0;
    // The layer's own state of the search.
    std::vector<std::string> pending;
    std::vector<std::uint16_t> namesakes;   // of the pending names
    std::string directory;
    std::size_t next = 0;
    std::uint8_t mask = 0;
    struct DirectoryFacts* facts = nullptr; // a directory read once: its entries to report
    std::vector<std::uint32_t> factsAt;
};
// Searches with DOS rules: ordinary files always match; hidden, system and directory
// entries only when their bit is in the mask; a mask of the volume bit alone finds
// nothing (there are no volume labels). Host names beginning with '.' are skipped;
// "." and ".." come first in every directory but a root. A name without wildcards is
// looked up as an open would find it. Entries come in byte order of host names.
// Errors: noMoreFiles when a pattern with wildcards matches nothing (and from findNext
// at the end), fileNotFound when a plain name is not there, pathNotFound for a missing
// directory or drive.
DosError findFirst(std::string_view pathWithPattern, std::uint8_t attrMask, SearchRec& rec);
DosError findNext(SearchRec& rec);
// What findFirst gives, without a record to fill: none when it finds an entry. A mask
// that takes every kind of entry needs no look at the attributes of a plain name.
DosError searchFinds(std::string_view pathWithPattern, std::uint8_t attrMask);
// One directory read once for several searches in a row (the file selector's passes):
// listed once, and each entry looked at once, by the first search that needs to.
struct DirectoryFacts {
    struct Entry {
        std::string name;          // host name
        std::string dosName;
        std::uint16_t namesake = 0;
        std::uint8_t type = 0;     // the kind the directory tells (a d_type), 0 unknown
        bool lookedAt = false;
        bool there = false;        // when looked at: it still was
        std::uint8_t attr = 0;
        std::uint32_t time = 0;
        std::int32_t size = 0;
    };
    std::string directory;         // its host path, "" until read
    std::vector<Entry> entries;    // "." and ".." (but in a root), then byte order
};
// What a search of a directory read once is for: what it matches, or its subdirectories.
// The latter passes over the entries that the directory tells are no directories
// without looking at them; it reports the others as findFirst would, files among them,
// and ends with noMoreFiles where it passed over all there was.
enum class SearchFor : std::uint8_t { matches, directories };
// As findFirst, for a pattern with wildcards through the facts kept of its directory
// (read when they are of another one), every matching entry looked at here at once;
// a plain name is searched as findFirst searches it. findNext goes on; the facts must
// outlive the search.
DosError findFirst(std::string_view pathWithPattern, std::uint8_t attrMask, SearchRec& rec,
                   DirectoryFacts& facts, SearchFor what);
// The program has shown an entry that a search reported: from now on the DOS path made
// of its directory and name leads to that very entry (the namesake the search gave),
// here and in child programs, whatever other entries share its DOS name.
DosError rememberEntry(std::string_view dosPath, std::uint16_t namesake);
// The host name of that entry, as CP437 text to show (characters the PC lacks left
// out); empty when there is none.
std::string hostNameOfEntry(std::string_view dosPath, std::uint16_t namesake);

// ---- file handles ----------------------------------------------------------------
enum class OpenMode : std::uint8_t { read = 0, write = 1, readWrite = 2 };
enum class SeekOrigin : std::uint8_t { start = 0, current = 1, end = 2 };
// "NUL" and (while expanded memory is enabled) "EMMXXXX0" are devices.
DosResult<std::uint16_t> openFile(std::string_view path, OpenMode mode);
DosResult<std::uint16_t> createFile(std::string_view path, std::uint8_t attr);
DosResult<std::uint32_t> readFile(std::uint16_t handle, void* buffer, std::uint32_t count);
// A short count means the disk is full; the caller decides what that means.
DosResult<std::uint32_t> writeFile(std::uint16_t handle, const void* buffer, std::uint32_t count);
DosResult<std::uint32_t> seekFile(std::uint16_t handle, std::int32_t offset, SeekOrigin origin);
DosError truncateFile(std::uint16_t handle);   // cut the file at its current position
DosResult<std::uint16_t> duplicateHandle(std::uint16_t handle);
// As DOS function 44h, sub-function 0, bit 7: the handle is a device (a FIFO, a
// terminal, NUL ...) rather than a file on a disk.
bool handleIsDevice(std::uint16_t handle);
DosError closeFile(std::uint16_t handle);
DosError deleteFile(std::string_view path);

// A step of lookups in a row, such as the merge of a job's parts: from its begin to its
// end, a directory listing the layer keeps is checked against the directory once, at its
// first lookup, and then taken as it is. The layer's own creates and deletes still go
// into it, and a child program's run still drops it; a directory the layer changed in a
// step is read afresh at its first lookup after it.
void beginLookupStep();
void endLookupStep();

// Free bytes of a drive (0 = current, 1 = A) for an unprivileged user, capped at
// 2,147,483,647; -1 for an invalid drive. Measured on the file system of the drive's
// current directory, where the program is about to write.
std::int32_t diskFree(int drive);

} // namespace platform
