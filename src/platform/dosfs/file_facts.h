// What the host knows of a file beyond the DOS view: the moment it was last written, to
// the file system's own precision, and which file on disk a name leads to.
#pragma once

#include <compare>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos_error.h"

namespace platform {

// A host modification time: seconds and nanoseconds of the epoch.
struct FileStamp {
    std::int64_t seconds = 0;
    std::int32_t nanoseconds = 0;
    auto operator<=>(const FileStamp&) const = default;
};

// Now, as the file system of the current directory would stamp a file written there:
// the stamp of a file made and dropped at once, so that its clock and precision are the
// ones the files written afterwards get. A file written from now on has a stamp at or
// after it. Where no such file can be made, the system clock cut to two seconds.
FileStamp fileSystemClock();
// When the file was last written.
DosResult<FileStamp> modificationStamp(std::string_view path);

// True when both paths lead to one file on disk (the same device and inode), whatever
// the names; false when either leads nowhere or to a directory.
bool sameFile(std::string_view first, std::string_view second);
// As sameFile of the first path with each of the others in turn, the first looked at once.
bool sameFileAsAny(std::string_view first, std::span<const std::string> others);

} // namespace platform
