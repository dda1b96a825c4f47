// A file that one running program writes at a time, though programs in other places may
// name it: the upload file, which jobs with different work directories can share. It is
// held under an exclusive advisory lock (flock) on the open file itself, which the
// kernel drops when the program ends in any way. Its offsets are 64-bit, so a file past
// 4 GiB is positioned, read and cut where it really is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dos_error.h"
#include "dos_files.h"

namespace platform {

enum class HoldResult : std::uint8_t {
    held,         // open for reading and writing, and locked
    dosDevice,    // the DOS device NUL: nothing to hold, what is written goes nowhere
    inUse,        // another running program holds it
    directory,    // a directory stands at the name
    special,      // a FIFO, a socket or a device stands at the name
    noDirectory,  // the directory it is to be in is not there
    notWritable,  // the file, or the directory in which it must be made, may not be written
    foreignLink,  // a symbolic link that may not be followed (see holdFile)
    danglingLink, // a symbolic link that leads nowhere
    failed,       // any other failure; error tells which
};

struct HeldFile {
    HoldResult result = HoldResult::failed;
    DosError error = DosError::none;
    std::uint16_t handle = 0;
    bool created = false;  // it was not there, and was made empty by the hold
    std::int64_t size = 0; // when it was taken
    std::string hostPath;  // where it was taken
};

// Opens the regular file at path for reading and writing, or makes it (mode 0666 less
// the umask) when nothing is there, and locks it. A final symbolic link is followed only
// when the user or the owner of its directory made it, or the directory is not both
// sticky and writable by all (the kernel's protected_symlinks rule, whatever the
// kernel is set to); a link that leads nowhere is never followed to make its target.
HeldFile holdFile(std::string_view path);

// Removes a file the hold made while it is still empty and its name still leads to the
// open file; the handle stays open. Safe in a signal handler.
void removeIfStillEmpty(std::uint16_t handle, const char* hostPath);

// 64-bit counterparts of seekFile and a read at a place. Safe in a signal handler.
DosResult<std::int64_t> seekFileFar(std::uint16_t handle, std::int64_t offset, SeekOrigin origin);
DosResult<std::uint32_t> readFileAt(std::uint16_t handle, std::int64_t offset, void* buffer,
                                    std::uint32_t count);
// Cuts the file to `length` bytes and leaves the handle there. Safe in a signal handler.
DosError cutFileAt(std::uint16_t handle, std::int64_t length);

// The directory an entry is in (or would be made in) and its DOS name: two paths that
// agree on both name one entry, whichever spelling, link or 8.3 form leads to them.
struct EntryPlace {
    bool known = false; // false when the directory is not there
    std::uint64_t device = 0, directory = 0;
    std::string dosName;
    bool operator==(const EntryPlace&) const = default;
};
EntryPlace placeOf(std::string_view path);

} // namespace platform
