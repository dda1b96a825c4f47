// A file is the program's own while it holds the file's flock. The lock belongs to the
// open file, not to a descriptor (as fcntl's record locks do), so the duplicate that the
// swap facility closes to commit its file leaves it in place; and it is never handed to
// a child, whose descriptors all close on exec.
#include "platform/dosfs/own_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/internal/dos_host.h"

namespace platform {
namespace {

// A name can change hands between two calls; so few rounds settle it that more mean
// another program is making and removing the file as fast as we look.
constexpr int attempts = 4;

// The host place of each own file is saved when it is made (DosfsState::savedFiles), so
// that its removal needs no lookup, no listing and no allocation: it may run in a signal
// handler.

// Saves the place of a new own file; false when it cannot be saved (no slot left).
bool saveFile(int fd, const std::string& host) {
    if (host.size() >= PATH_MAX) return false;
    for (SavedFile& saved : dosfs().savedFiles)
        if (saved.fd < 0) {
            std::memcpy(saved.hostPath, host.c_str(), host.size() + 1);
            saved.fd = fd;
            return true;
        }
    return false;
}

SavedFile* savedFileOf(int fd) {
    for (SavedFile& saved : dosfs().savedFiles)
        if (saved.fd == fd) return &saved;
    return nullptr;
}

// The handle of an own file, its place saved; an own file whose place cannot be saved
// is not made.
DosResult<std::uint16_t> ownHandle(int fd, const std::string& host) {
    if (!saveFile(fd, host)) {
        close(fd);
        return {0, DosError::tooManyOpenFiles};
    }
    DosResult<std::uint16_t> handle = handleOfDescriptor(fd);
    if (!handle.ok()) savedFileOf(fd)->fd = -1;
    return handle;
}

bool takeLock(int fd) {
    while (flock(fd, LOCK_EX | LOCK_NB) != 0)
        if (errno != EINTR) return false;
    return true;
}

DosError lockError() {
    return errno == EWOULDBLOCK ? DosError::lockViolation : dosErrorFromErrno(errno);
}

// The name still leads to the open file itself, not through a link nor to a newer one.
bool nameLeadsTo(int fd, const char* host) {
    struct stat open {
    }, named{};
    return fstat(fd, &open) == 0 && lstat(host, &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

bool isRegular(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// An open that never follows a link at the name and never waits (for a FIFO planted
// there); what it finds must be a regular file.
DosResult<int> openRegular(const std::string& host, int flags, mode_t mode) {
    int fd = open(host.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) return {-1, errno == ELOOP ? DosError::fileExists : dosErrorFromErrno(errno)};
    if (!isRegular(fd)) {
        close(fd);
        return {-1, DosError::fileExists};
    }
    return {fd, DosError::none};
}

// A regular file at the name that nobody holds is removed while we hold it, so that
// nobody takes it in between; one that is held stays as it is. A name already gone is
// as good as removed.
DosError removeLeftover(const std::string& host) {
    DosResult<int> file = openRegular(host, O_RDONLY, 0);
    if (file.error == DosError::fileNotFound) return DosError::none;
    if (!file.ok()) return file.error;
    DosError error = DosError::none;
    if (!takeLock(file.value))
        error = lockError();
    else if (nameLeadsTo(file.value, host.c_str()))
        error = removeHostEntry(host);
    close(file.value);
    return error;
}

// The new file made by an exclusive create, or EEXIST.
DosResult<int> createExclusive(const std::string& host) {
    int fd = open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return {-1, dosErrorFromErrno(errno)};
    directoryChanged(host, EntryNow::file);
    // Someone who took it between the create and the lock made it theirs.
    if (!takeLock(fd) || !nameLeadsTo(fd, host.c_str())) {
        close(fd);
        return {-1, DosError::lockViolation};
    }
    return {fd, DosError::none};
}

} // namespace

DosResult<std::uint16_t> createOwnFile(std::string_view path, std::uint8_t attr) {
    if (deviceOf(path) != DosDevice::none) return {0, DosError::accessDenied};
    for (int round = 0; round < attempts; ++round) {
        DosResult<std::string> host = hostPathForCreate(path);
        if (!host.ok()) return {0, host.error};
        DosResult<int> made = createExclusive(host.value);
        if (made.ok()) {
            storeHiddenSystem(made.value, attr);
            return ownHandle(made.value, host.value);
        }
        if (made.error != DosError::fileExists) return {0, made.error};
        DosError removed = removeLeftover(host.value);
        if (removed != DosError::none) return {0, removed};
    }
    return {0, DosError::lockViolation};
}

DosResult<std::uint16_t> lockOwnFile(std::string_view path) {
    if (deviceOf(path) != DosDevice::none) return {0, DosError::accessDenied};
    for (int round = 0; round < attempts; ++round) {
        DosResult<std::string> host = hostPathForCreate(path);
        if (!host.ok()) return {0, host.error};
        DosResult<int> file = openRegular(host.value, O_RDONLY | O_CREAT, 0644);
        directoryChanged(host.value, file.ok() ? EntryNow::file : EntryNow::unknown);
        if (!file.ok()) return {0, file.error};
        if (!takeLock(file.value)) {
            DosError error = lockError();
            close(file.value);
            return {0, error};
        }
        // The holder before us may have removed the file while we waited to lock it.
        if (nameLeadsTo(file.value, host.value.c_str())) return ownHandle(file.value, host.value);
        close(file.value);
    }
    return {0, DosError::lockViolation};
}

// Only calls that are safe in a signal handler, on the place saved when the file was made.
DosError removeOwnFile(std::uint16_t handle) {
    SavedFile* saved = savedFileOf(handle);
    DosError error = DosError::none;
    if (saved && nameLeadsTo(handle, saved->hostPath)) {
        storeHiddenSystem(handle, 0); // only a removal of the extended attribute
        if (unlink(saved->hostPath) != 0) error = dosErrorFromErrno(errno);
        dropKeptListingsSoon();
    }
    if (saved) saved->fd = -1;
    if (close(handle) != 0 && errno != EINTR && error == DosError::none)
        error = dosErrorFromErrno(errno);
    return error;
}

} // namespace platform
