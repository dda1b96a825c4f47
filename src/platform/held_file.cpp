// Holding a shared file: opened (or made) without following a link that a stranger
// planted, locked by flock on the open file, and taken only while its name still leads
// to it, so that two programs never both believe they hold it.
#include "platform/held_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/internal/dos_host.h"

namespace platform {
namespace {

// A name can change hands between two calls; so few rounds settle it that more mean
// another program is making and removing the file as fast as we look.
constexpr int attempts = 4;

// The part before the last slash: "/srv/a" gives "/srv", "/a" gives "/" rather than an empty
// string, and a bare "a" gives ".".
std::string directoryOf(const std::string& host) {
    const std::size_t slash = host.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : host.substr(0, slash);
}

// The kernel's protected_symlinks rule: in a directory that is sticky and writable by
// all, only a link of the user's own or of the directory's owner is followed.
bool mayFollow(const struct stat& link, const std::string& directory) {
    struct stat dir {};
    // A directory that cannot be looked at counts as one whose links are not followed.
    if (stat(directory.c_str(), &dir) != 0) return false;
    const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return !shared || link.st_uid == geteuid() || link.st_uid == dir.st_uid;
}

// Inode numbers are unique only within one file system, so the device has to agree as well.
bool sameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

HeldFile refusal(HoldResult result, DosError error = DosError::none) {
    HeldFile held;
    held.result = result;
    held.error = error;
    return held;
}

HoldResult openRefusal(int error) {
    if (error == EACCES || error == EPERM || error == EROFS) return HoldResult::notWritable;
    return HoldResult::failed;
}

// One round: the file opened or made at held.hostPath, or why not; `again` when the
// name changed under us and another round is due.
struct Opened {
    int fd = -1;
    HoldResult result = HoldResult::failed;
    DosError error = DosError::none;
    bool again = false;
    bool followed = false; // through an allowed link
    bool created = false;
};

// Only a plain `failed` carries a DOS error; the other results explain themselves, so callers may
// pass 0 as the errno for them.
Opened failedWith(HoldResult result, int error) {
    Opened o;
    o.result = result;
    o.error = result == HoldResult::failed ? dosErrorFromErrno(error) : DosError::none;
    return o;
}

Opened retry() {
    Opened o;
    o.again = true;
    return o;
}

Opened makeNew(const std::string& host) {
    // Asked first so that a missing directory is told apart from one that may not be written.
    if (access(directoryOf(host).c_str(), W_OK) != 0)
        return failedWith(errno == ENOENT ? HoldResult::noDirectory : openRefusal(errno), errno);
    // O_EXCL makes the open fail with EEXIST if anything, even a dangling link, took the name
    // since openOrMake looked; the next round then judges that entry by openExisting.
    int fd = open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST ? retry() : failedWith(openRefusal(errno), errno);
    directoryChanged(host, EntryNow::file);
    Opened o;
    o.fd = fd;
    o.result = HoldResult::held;
    o.created = true;
    return o;
}

// `named` comes from lstat, so it describes a link itself; `target` below becomes what the link
// leads to, or stays the same for a plain entry.
Opened openExisting(const std::string& host, const struct stat& named) {
    const bool link = S_ISLNK(named.st_mode);
    if (link && !mayFollow(named, directoryOf(host))) return failedWith(HoldResult::foreignLink, 0);
    struct stat target = named;
    if (link && stat(host.c_str(), &target) != 0)
        return errno == ENOENT ? failedWith(HoldResult::danglingLink, 0)
                               : failedWith(HoldResult::failed, errno);
    // The kind is checked before the open, because merely opening a device or a FIFO can have
    // effects.
    if (S_ISDIR(target.st_mode)) return failedWith(HoldResult::directory, 0);
    if (!S_ISREG(target.st_mode)) return failedWith(HoldResult::special, 0);
    // O_NONBLOCK keeps the open from waiting if a special file has taken the name since the check.
    // Without a link, O_NOFOLLOW turns one planted meanwhile into ELOOP, which leads to another
    // round.
    int fd = open(host.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | (link ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return errno == ENOENT || errno == ELOOP ? retry() : failedWith(openRefusal(errno), errno);
    struct stat opened {};
    // What was opened must be the very file that passed the checks above; a name switched in
    // between shows here as a different inode.
    if (fstat(fd, &opened) != 0 || !sameInode(opened, target)) {
        close(fd);
        return retry();
    }
    Opened o;
    o.fd = fd;
    o.result = HoldResult::held;
    o.followed = link;
    return o;
}

Opened openOrMake(const std::string& host) {
    struct stat named {};
    if (lstat(host.c_str(), &named) == 0) return openExisting(host, named);
    if (errno == ENOENT) return makeNew(host);
    return failedWith(HoldResult::failed, errno);
}

// Never waits for another holder. On false, errno is still that of flock, and holdFile reads it.
bool takeLock(int fd) {
    while (flock(fd, LOCK_EX | LOCK_NB) != 0)
        if (errno != EINTR) return false;
    return true;
}

// The holder before us may have removed or replaced the file while we opened it.
bool nameStillLeadsTo(int fd, const std::string& host, bool followed) {
    struct stat open {
    }, named{};
    // Looked up the same way as it was opened: lstat on a followed link would give the link's own
    // inode and never match.
    const int found = followed ? stat(host.c_str(), &named) : lstat(host.c_str(), &named);
    return fstat(fd, &open) == 0 && found == 0 && sameInode(open, named);
}

} // namespace

HeldFile holdFile(std::string_view path) {
    const DosDevice device = deviceAt(path);
    if (device == DosDevice::nul) return refusal(HoldResult::dosDevice);
    if (device == DosDevice::ems) return refusal(HoldResult::special);
    for (int round = 0; round < attempts; ++round) {
        // Resolved anew in each round, since the entry that answers to the path may have changed
        // too.
        DosResult<std::string> host = hostPathForCreate(path);
        if (!host.ok())
            return refusal(host.error == DosError::pathNotFound ? HoldResult::noDirectory
                                                                : HoldResult::failed,
                           host.error);
        Opened opened = openOrMake(host.value);
        if (opened.again) continue;
        if (opened.fd < 0) return refusal(opened.result, opened.error);
        if (!takeLock(opened.fd)) {
            // Saved first, because close may overwrite errno.
            const int error = errno;
            close(opened.fd);
            return error == EWOULDBLOCK ? refusal(HoldResult::inUse)
                                        : refusal(HoldResult::failed, dosErrorFromErrno(error));
        }
        // Checked only once the lock is held: checked earlier, the file could still be removed or
        // replaced before the lock came, leaving a lock on a file that no name leads to.
        if (!nameStillLeadsTo(opened.fd, host.value, opened.followed)) {
            close(opened.fd);
            continue;
        }
        // No close on failure here: handleOfDescriptor itself closes a descriptor beyond the
        // 16-bit range.
        DosResult<std::uint16_t> handle = handleOfDescriptor(opened.fd);
        if (!handle.ok()) return refusal(HoldResult::failed, handle.error);
        struct stat st {};
        fstat(opened.fd, &st);
        HeldFile held;
        held.result = HoldResult::held;
        held.handle = handle.value;
        held.created = opened.created;
        held.size = st.st_size;
        held.hostPath = host.value;
        return held;
    }
    // Each of the rounds found the name changing, which is reported as another program using the
    // file.
    return refusal(HoldResult::inUse);
}

void removeIfStillEmpty(std::uint16_t handle, const char* hostPath) {
    struct stat open {
    }, named{};
    if (fstat(handle, &open) != 0 || open.st_size != 0) return;
    // lstat compares the name's own entry, so a symbolic link leading to the open file does not
    // match and is left in place.
    if (lstat(hostPath, &named) == 0 && sameInode(open, named)) unlink(hostPath);
}

DosResult<std::int64_t> seekFileFar(std::uint16_t handle, std::int64_t offset, SeekOrigin origin) {
    const int whence = origin == SeekOrigin::start     ? SEEK_SET
                       : origin == SeekOrigin::current ? SEEK_CUR
                                                       : SEEK_END;
    const off_t position = lseek(handle, off_t(offset), whence);
    if (position < 0) return {0, dosErrorFromErrno(errno)};
    return {std::int64_t(position), DosError::none};
}

// Reads without moving the handle's position. Short reads are continued until count is reached or
// the file ends: 100 bytes asked at offset 50 of a 120-byte file give 70, then 0, so the result is
// 70 without an error. After a failure, the value still tells how many bytes arrived before it.
DosResult<std::uint32_t> readFileAt(std::uint16_t handle, std::int64_t offset, void* buffer,
                                    std::uint32_t count) {
    std::uint32_t done = 0;
    while (done < count) {
        const ssize_t n =
            pread(handle, static_cast<char*>(buffer) + done, count - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {done, dosErrorFromErrno(errno)};
        if (n == 0) break;
        done += std::uint32_t(n);
    }
    return {done, DosError::none};
}

DosError cutFileAt(std::uint16_t handle, std::int64_t length) {
    // ftruncate leaves the position alone, so without the seek a later write could start beyond
    // the new end and leave a gap of zeros. If the cut fails, the position is not touched.
    if (ftruncate(handle, off_t(length)) != 0 || lseek(handle, off_t(length), SEEK_SET) < 0)
        return dosErrorFromErrno(errno);
    return DosError::none;
}

// The entry itself need not exist, only its directory. Two unknown places compare equal, so
// `known` has to be looked at before a match means anything.
EntryPlace placeOf(std::string_view path) {
    EntryPlace place;
    DosResult<std::string> host = hostPathForCreate(path);
    struct stat dir {};
    // stat follows links, so different routes to one directory give the same device and inode.
    if (!host.ok() || stat(directoryOf(host.value).c_str(), &dir) != 0) return place;
    place.known = true;
    place.device = dir.st_dev;
    place.directory = dir.st_ino;
    // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, so the whole string is
    // taken as the name.
    place.dosName = dosNameOf(host.value.substr(host.value.find_last_of('/') + 1));
    return place;
}

} // namespace platform
