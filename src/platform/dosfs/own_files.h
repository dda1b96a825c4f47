// Files that a running program keeps to itself in a directory others may share: its
// swap file and the lock of its work directory. Each is held under an exclusive
// advisory lock (flock) on its open file, which the kernel drops when the process
// ends in any way, a kill included. Duplicates of the handle share the lock, and
// closing a duplicate keeps it. No call here follows a symbolic link at the name.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos_error.h"

namespace platform {

// A new file of the owner alone (mode 0600) with the hidden and system bits of attr,
// made by an exclusive create and locked. A regular file of that name that no process
// holds is a leftover of a program that ended without removing it: it is removed and
// the file made anew. Errors: lockViolation when a running program holds the file;
// fileExists when the name is taken by anything but a regular file (a symbolic link, a
// FIFO, a directory); otherwise as createFile.
DosResult<std::uint16_t> createOwnFile(std::string_view path, std::uint8_t attr);

// A lock file: opened, or made (mode 0644, so that every user's job can take it) when
// it is not there, and locked. lockViolation when another running program holds it;
// fileExists when the name is anything but a regular file.
DosResult<std::uint16_t> lockOwnFile(std::string_view path);

// Removes the own file of the handle at the host place saved when it was made, while
// that place still leads to the file open on the handle (its hidden and system bits
// first), then closes the handle. A place that has come to mean another file is left
// alone. No lookup, no listing, no allocation: safe in a signal handler, whichever
// directory is current.
DosError removeOwnFile(std::uint16_t handle);

} // namespace platform
