// Modification stamps as the file system keeps them, and its clock read through a file
// made and dropped at once, since a file's stamp can lie behind the system clock.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/file_facts.h"
#include "platform/dosfs/internal/dos_host.h"

namespace platform {
namespace {

FileStamp stampOf(const struct stat& st) {
    return {std::int64_t(st.st_mtim.tv_sec), std::int32_t(st.st_mtim.tv_nsec)};
}

// The coarsest stamps in common use are two seconds apart.
FileStamp systemClockCut() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return {std::int64_t(now.tv_sec) / 2 * 2, 0};
}

} // namespace

FileStamp fileSystemClock() {
    DosResult<std::string> current = currentDirectory();
    DosResult<std::string> host = current.ok() ? hostPathOf(current.value) : current;
    if (!host.ok()) return systemClockCut();
    int fd = open(host.value.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return systemClockCut();
    struct stat st {};
    const bool known = fstat(fd, &st) == 0;
    close(fd);
    return known ? stampOf(st) : systemClockCut();
}

DosResult<FileStamp> modificationStamp(std::string_view path) {
    DosResult<std::string> host = hostPathOf(path);
    if (!host.ok()) return {{}, host.error};
    struct stat st {};
    if (stat(host.value.c_str(), &st) != 0) return {{}, dosErrorFromErrno(errno)};
    return {stampOf(st), DosError::none};
}

} // namespace platform
