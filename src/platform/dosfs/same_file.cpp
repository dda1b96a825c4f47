// Whether two paths lead to one file: by device and inode, so that no spelling of a
// name (case, 8.3 form, links) hides it. A directory is no file here.
#include <sys/stat.h>

#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/file_facts.h"

namespace platform {
namespace {

bool statOf(std::string_view path, struct stat& st) {
    DosResult<std::string> host = hostPathOf(path);
    return host.ok() && stat(host.value.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

} // namespace

bool sameFile(std::string_view first, std::string_view second) {
    const std::string others[] = {std::string(second)};
    return sameFileAsAny(first, others);
}

bool sameFileAsAny(std::string_view first, std::span<const std::string> others) {
    struct stat a {};
    if (!statOf(first, a)) return false;
    for (const std::string& other : others) {
        struct stat b {};
        if (statOf(other, b) && a.st_dev == b.st_dev && a.st_ino == b.st_ino) return true;
    }
    return false;
}

} // namespace platform
