// File handles: host file descriptors under their DOS numbers, and the two devices
// the program opens by name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/internal/dos_host.h"
#include "platform/memory/ems.h"

namespace platform {
namespace {

constexpr int largestHandle = 0xFFFF;

int openFlags(OpenMode mode) {
    switch (mode) {
    case OpenMode::read: return O_RDONLY;
    case OpenMode::write: return O_WRONLY;
    case OpenMode::readWrite: return O_RDWR;
    }
    return O_RDONLY;
}

// NUL swallows what is written and reads as empty. EMMXXXX0 exists only while the
// expanded memory emulation is on; then it too is an empty device, which is all that
// the presence test asks of it.
bool isOpenableDevice(DosDevice device) {
    return device == DosDevice::nul || (device == DosDevice::ems && emsEnabled());
}

DosResult<std::uint16_t> openDevice(int flags) {
    return handleOfDescriptor(open("/dev/null", flags | O_CLOEXEC));
}

} // namespace

DosResult<std::uint16_t> handleOfDescriptor(int fd) {
    if (fd < 0) return {0, dosErrorFromErrno(errno)};
    if (fd > largestHandle) {
        close(fd);
        return {0, DosError::tooManyOpenFiles};
    }
    return {std::uint16_t(fd), DosError::none};
}

DosResult<std::uint16_t> openFile(std::string_view path, OpenMode mode) {
    DosDevice device = deviceAt(path);
    if (isOpenableDevice(device)) return openDevice(openFlags(mode));
    if (device == DosDevice::ems) return {0, DosError::fileNotFound};
    DosResult<std::string> host = hostPathOf(path);
    if (!host.ok()) return {0, host.error};
    // Never waits in the open: a FIFO without a writer, or a device, opens at once and
    // reads without waiting either; a regular file is not affected.
    DosResult<std::uint16_t> handle =
        handleOfDescriptor(open(host.value.c_str(), openFlags(mode) | O_NONBLOCK | O_CLOEXEC));
    if (!handle.ok()) return handle;
    // DOS will not open a directory as a file; the host would, for reading.
    struct stat st {};
    if (fstat(handle.value, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(handle.value);
        return {0, DosError::accessDenied};
    }
    return handle;
}

DosResult<std::uint16_t> createFile(std::string_view path, std::uint8_t attr) {
    if (isOpenableDevice(deviceAt(path))) return openDevice(O_RDWR);
    DosResult<std::string> host = hostPathForCreate(path);
    if (!host.ok()) return {0, host.error};
    DosResult<std::uint16_t> handle =
        handleOfDescriptor(open(host.value.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    directoryChanged(host.value, handle.ok() ? EntryNow::file : EntryNow::unknown);
    if (!handle.ok()) return handle;
    // The new handle may still write, as with DOS, even when the file is read-only. A
    // hidden or system file is its owner's alone, as the marks need (dos_attributes.cpp).
    mode_t taken = mode_t((attr & attrReadOnly ? S_IWUSR : 0) |
                          (attr & (attrHidden | attrSystem) ? S_IRWXG | S_IRWXO : 0));
    struct stat st {};
    if (taken != 0 && fstat(handle.value, &st) == 0)
        fchmod(handle.value, st.st_mode & 07777 & ~taken);
    storeHiddenSystem(handle.value, attr);
    return handle;
}

DosResult<std::uint32_t> readFile(std::uint16_t handle, void* buffer, std::uint32_t count) {
    std::uint32_t done = 0;
    while (done < count) {
        ssize_t n = read(handle, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {done, dosErrorFromErrno(errno)};
        if (n == 0) break;
        done += std::uint32_t(n);
    }
    return {done, DosError::none};
}

// A full disk is not an error here, as with DOS: the count comes back short.
DosResult<std::uint32_t> writeFile(std::uint16_t handle, const void* buffer, std::uint32_t count) {
    std::uint32_t done = 0;
    while (done < count) {
        ssize_t n = write(handle, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        // A file-size limit refuses the write as a full disk would.
        if (n < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) break;
        if (n < 0) return {done, done ? DosError::none : dosErrorFromErrno(errno)};
        if (n == 0) break;
        done += std::uint32_t(n);
    }
    return {done, DosError::none};
}

DosResult<std::uint32_t> seekFile(std::uint16_t handle, std::int32_t offset, SeekOrigin origin) {
    int whence = origin == SeekOrigin::start     ? SEEK_SET
                 : origin == SeekOrigin::current ? SEEK_CUR
                                                 : SEEK_END;
    off_t position = lseek(handle, offset, whence);
    if (position < 0) return {0, dosErrorFromErrno(errno)};
    return {std::uint32_t(position), DosError::none};
}

DosError truncateFile(std::uint16_t handle) {
    off_t position = lseek(handle, 0, SEEK_CUR);
    if (position < 0 || ftruncate(handle, position) != 0) return dosErrorFromErrno(errno);
    return DosError::none;
}

DosResult<std::uint16_t> duplicateHandle(std::uint16_t handle) {
    return handleOfDescriptor(fcntl(handle, F_DUPFD_CLOEXEC, 0));
}

bool handleIsDevice(std::uint16_t handle) {
    struct stat st {};
    return fstat(handle, &st) == 0 && !S_ISREG(st.st_mode);
}

DosError closeFile(std::uint16_t handle) {
    if (close(handle) != 0 && errno != EINTR) return dosErrorFromErrno(errno);
    return DosError::none;
}

DosError deleteFile(std::string_view path) {
    if (isOpenableDevice(deviceAt(path))) return DosError::accessDenied;
    DosResult<std::string> host = hostPathOf(path);
    if (!host.ok()) return host.error;
    return removeHostEntry(host.value);
}

DosError removeHostEntry(const std::string& hostPath) {
    int failed = unlink(hostPath.c_str());
    int error = errno;
    directoryChanged(hostPath, failed == 0 ? EntryNow::gone : EntryNow::unknown);
    return failed == 0 ? DosError::none : dosErrorFromErrno(error);
}

} // namespace platform
