// Host failures turned into DOS error codes: the one place where errno is read for
// the file view. Anything the table does not know is reported as access denied, the
// answer DOS gives for a file operation it will not do.
#include <cerrno>

#include "platform/internal/dos_host.h"

namespace platform {
namespace {

struct ErrnoRow {
    int errnoValue;
    DosError error;
};

constexpr ErrnoRow errnoTable[] = {
    {ENOENT, DosError::fileNotFound},
    {ENOTDIR, DosError::pathNotFound},
    {ENAMETOOLONG, DosError::pathNotFound},
    {ELOOP, DosError::pathNotFound},
    {EMFILE, DosError::tooManyOpenFiles},
    {ENFILE, DosError::tooManyOpenFiles},
    {EACCES, DosError::accessDenied},
    {EPERM, DosError::accessDenied},
    {EROFS, DosError::accessDenied},
    {EISDIR, DosError::accessDenied},
    {ETXTBSY, DosError::accessDenied},
    {EBADF, DosError::invalidHandle},
    {ENOMEM, DosError::notEnoughMemory},
    {EEXIST, DosError::fileExists},
    {ENOTEMPTY, DosError::accessDenied},
    {ENOSPC, DosError::diskWrite},
    {EDQUOT, DosError::diskWrite},
    {EFBIG, DosError::diskWrite},
    {EINVAL, DosError::invalidFunction},
};

} // namespace

DosError dosErrorFromErrno(int errnoValue, bool inPath) {
    if (errnoValue == 0) return DosError::none;
    if (errnoValue == ENOENT && inPath) return DosError::pathNotFound;
    for (const ErrnoRow& row : errnoTable)
        if (row.errnoValue == errnoValue) return row.error;
    return DosError::accessDenied;
}

} // namespace platform
