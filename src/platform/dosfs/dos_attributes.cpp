// DOS attributes and packed dates of host entries.
//
// Directory, read-only (of a regular file) and archive come from the host's own idea of the entry.
// Hidden and system have no host counterpart; the program sets them on its swap file only, and they
// are kept in the extended attribute user.DOSATTRIB as text ("0x06"). On a file system without user
// extended attributes they are simply not kept. A file the program marks so is its owner's alone
// (no rights for group or others), so any other entry's attributes come from its mode alone,
// without asking the file system: a directory listing costs no call per entry for them.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/internal/dos_host.h"
#include "platform/moment.h"

namespace platform {
namespace {

constexpr const char* attributeName = "user.DOSATTRIB";
constexpr std::uint8_t keptBits = attrHidden | attrSystem;

std::uint8_t parseStored(const char* text, ssize_t length) {
    if (length <= 0) return 0;
    std::string value(text, std::size_t(length));
    return std::uint8_t(std::strtoul(value.c_str(), nullptr, 16) & keptBits);
}

std::string storedText(std::uint8_t attr) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", unsigned(attr & keptBits));
    return text;
}

// Only a regular file of its owner alone may carry the program's hidden and system marks.
bool mayCarryMarks(const struct stat& st) {
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

} // namespace

std::uint8_t attributesOf(const std::string& hostPath, const struct stat& st) {
    std::uint8_t attr = 0;
    if (S_ISDIR(st.st_mode)) attr |= attrDirectory;
    if (S_ISREG(st.st_mode)) attr |= attrArchive;
    // DOS never used a directory's read-only bit, and the program lists only
    // directories whose attribute is the directory bit alone.
    if (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0) attr |= attrReadOnly;
    if (!mayCarryMarks(st)) return attr;
    char stored[16];
    ssize_t length = getxattr(hostPath.c_str(), attributeName, stored, sizeof stored);
    return std::uint8_t(attr | parseStored(stored, length));
}

void storeHiddenSystem(int fd, std::uint8_t attr) {
    if (attr & keptBits) {
        std::string text = storedText(attr);
        fsetxattr(fd, attributeName, text.data(), text.size(), 0);
    } else {
        fremovexattr(fd, attributeName);
    }
}

void storeHiddenSystem(const std::string& hostPath, std::uint8_t attr) {
    if (attr & keptBits) {
        std::string text = storedText(attr);
        setxattr(hostPath.c_str(), attributeName, text.data(), text.size(), 0);
    } else {
        removexattr(hostPath.c_str(), attributeName);
    }
}

DosResult<std::uint8_t> getAttributes(std::string_view path) {
    DosResult<std::string> host = hostPathOf(path);
    if (!host.ok()) return {0, host.error};
    struct stat st {};
    if (stat(host.value.c_str(), &st) != 0) return {0, dosErrorFromErrno(errno)};
    return {attributesOf(host.value, st), DosError::none};
}

FileKind fileKind(std::string_view path) {
    DosResult<std::string> host = hostPathOf(path);
    struct stat st {};
    if (!host.ok() || stat(host.value.c_str(), &st) != 0) return FileKind::missing;
    if (S_ISDIR(st.st_mode)) return FileKind::directory;
    if (!S_ISREG(st.st_mode)) return FileKind::special;
    return access(host.value.c_str(), R_OK) == 0 ? FileKind::readable : FileKind::unreadable;
}

// As DOS function 43h: the directory and volume bits cannot be set, archive is always
// on for a host file, read-only is the owner's write permission.
DosError setAttributes(std::string_view path, std::uint8_t attr) {
    if (attr & (attrVolume | attrDirectory)) return DosError::accessDenied;
    DosResult<std::string> host = hostPathOf(path);
    if (!host.ok()) return host.error;
    struct stat st {};
    if (stat(host.value.c_str(), &st) != 0) return dosErrorFromErrno(errno);
    if (S_ISREG(st.st_mode)) {
        mode_t mode = (attr & attrReadOnly) ? (st.st_mode & ~S_IWUSR) : (st.st_mode | S_IWUSR);
        // A file marked hidden or system becomes its owner's alone, as the mark needs.
        if (attr & keptBits) mode &= ~mode_t(S_IRWXG | S_IRWXO);
        if (chmod(host.value.c_str(), mode & 07777) != 0) return dosErrorFromErrno(errno);
        storeHiddenSystem(host.value, attr);
    }
    return DosError::none;
}

std::uint32_t packedDosTime(std::time_t t) {
    std::tm local{};
    if (!localtime_r(&t, &local)) return (1u << 5 | 1u) << 16;
    int year = local.tm_year + 1900;
    // Outside what the packed form holds: the nearest moment it can hold.
    if (year < 1980) setMoment(local, 1980, 1, 1, 0, 0, 0);
    if (year > 2107) setMoment(local, 2107, 12, 31, 23, 59, 58);
    std::uint32_t date = std::uint32_t(local.tm_year - 80) << 9 |
                         std::uint32_t(local.tm_mon + 1) << 5 | std::uint32_t(local.tm_mday);
    std::uint32_t time = std::uint32_t(local.tm_hour) << 11 | std::uint32_t(local.tm_min) << 5 |
                         std::uint32_t(local.tm_sec / 2);
    return date << 16 | time;
}

} // namespace platform
