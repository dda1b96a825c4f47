// Free space of a drive, as DOS function 36h reported it.
#include <sys/statvfs.h>

#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/internal/dos_host.h"

namespace platform {

// The host directory asked is the drive's current directory rather than its root:
// drive C: spans every host file system, and the program asks for room where it is
// about to write (its swap file goes into the current directory).
std::int32_t diskFree(int drive) {
    if (drive < 0 || drive > 26) return -1;
    char letter = drive == 0 ? currentDrive() : char('A' + drive - 1);
    const DriveState& d = driveState(letter);
    if (!d.present) return -1;
    struct statvfs fs {};
    if (statvfs(hostPathOfComponents(d, d.current).c_str(), &fs) != 0 &&
        statvfs(hostPathOfComponents(d, {}).c_str(), &fs) != 0)
        return -1;
    unsigned long long bytes = (unsigned long long)fs.f_bavail * fs.f_frsize;
    return bytes > 2147483647ull ? 2147483647 : std::int32_t(bytes);
}

} // namespace platform
