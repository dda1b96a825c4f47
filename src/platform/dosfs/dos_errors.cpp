// Host failures turned into DOS error codes: the one table from errno to DOS, for the
// file view and for EXEC. Anything the table does not know is reported as access
// denied, the answer DOS gives for an operation it will not do.
#include <cerrno>

#include "platform/dosfs/internal/dos_host.h"

namespace platform {
namespace {

// What an errno means for a file operation, and what it means when EXEC could not start
// a program (posix_spawn's answer): there a missing directory on the way is a missing
// program, and what the table does not name is access denied.
struct ErrnoRow {
    int errnoValue;
    DosError file;
    DosError exec;
};

constexpr ErrnoRow errnoTable[] = {
    {ENOENT, DosError::fileNotFound, DosError::fileNotFound},
    {ENOTDIR, DosError::pathNotFound, DosError::fileNotFound},
    {ENAMETOOLONG, DosError::pathNotFound, DosError::accessDenied},
    {ELOOP, DosError::pathNotFound, DosError::accessDenied},
    {EMFILE, DosError::tooManyOpenFiles, DosError::accessDenied},
    {ENFILE, DosError::tooManyOpenFiles, DosError::accessDenied},
    {EACCES, DosError::accessDenied, DosError::accessDenied},
    {EPERM, DosError::accessDenied, DosError::accessDenied},
    {EROFS, DosError::accessDenied, DosError::accessDenied},
    {EISDIR, DosError::accessDenied, DosError::accessDenied},
    {ETXTBSY, DosError::accessDenied, DosError::accessDenied},
    {EBADF, DosError::invalidHandle, DosError::accessDenied},
    {ENOMEM, DosError::notEnoughMemory, DosError::notEnoughMemory},
    {E2BIG, DosError::accessDenied, DosError::notEnoughMemory},
    {EAGAIN, DosError::accessDenied, DosError::notEnoughMemory},
    {ENOEXEC, DosError::accessDenied, DosError::invalidFormat},
    {ELIBBAD, DosError::accessDenied, DosError::invalidFormat},
    {EEXIST, DosError::fileExists, DosError::accessDenied},
    {ENOTEMPTY, DosError::accessDenied, DosError::accessDenied},
    {ENOSPC, DosError::diskWrite, DosError::accessDenied},
    {EDQUOT, DosError::diskWrite, DosError::accessDenied},
    {EFBIG, DosError::diskWrite, DosError::accessDenied},
    {EINVAL, DosError::invalidFunction, DosError::accessDenied},
};

const ErrnoRow* rowOf(int errnoValue) {
    for (const ErrnoRow& row : errnoTable)
        if (row.errnoValue == errnoValue) return &row;
    return nullptr;
}

} // namespace

DosError dosErrorFromErrno(int errnoValue, bool inPath) {
    if (errnoValue == 0) return DosError::none;
    if (errnoValue == ENOENT && inPath) return DosError::pathNotFound;
    const ErrnoRow* row = rowOf(errnoValue);
    return row ? row->file : DosError::accessDenied;
}

DosError execErrorFromErrno(int errnoValue) {
    if (errnoValue == 0) return DosError::none;
    const ErrnoRow* row = rowOf(errnoValue);
    return row ? row->exec : DosError::accessDenied;
}

} // namespace platform
