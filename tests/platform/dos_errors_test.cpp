// The one errno table: what a file operation reports, and what EXEC reports when it
// cannot start a program.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/internal/dos_host.h"

using namespace platform;

// Each errno is put through both lookups, which part where a start fails for other reasons than a
// file operation: E2BIG is notEnoughMemory for EXEC but accessDenied for a file, and EMFILE is
// tooManyOpenFiles only for a file. EXDEV shows the fallback, accessDenied on both sides.
TEST(DosErrors, FileAndExecAnswers) {
    struct Case {
        int errnoValue;
        DosError file, exec;
    };
    const Case cases[] = {
        {0, DosError::none, DosError::none},
        {ENOENT, DosError::fileNotFound, DosError::fileNotFound},
        {ENOTDIR, DosError::pathNotFound, DosError::fileNotFound},
        {ENOMEM, DosError::notEnoughMemory, DosError::notEnoughMemory},
        {E2BIG, DosError::accessDenied, DosError::notEnoughMemory},
        {EAGAIN, DosError::accessDenied, DosError::notEnoughMemory},
        {ENOEXEC, DosError::accessDenied, DosError::invalidFormat},
        {ELIBBAD, DosError::accessDenied, DosError::invalidFormat},
        {EMFILE, DosError::tooManyOpenFiles, DosError::accessDenied},
        {ENOSPC, DosError::diskWrite, DosError::accessDenied},
        {EACCES, DosError::accessDenied, DosError::accessDenied},
        {EXDEV, DosError::accessDenied, DosError::accessDenied}, // in neither column
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dosErrorFromErrno(c.errnoValue), c.file) << c.errnoValue;
        EXPECT_EQ(execErrorFromErrno(c.errnoValue), c.exec) << c.errnoValue;
    }
}

TEST(DosErrors, AMissingNameOnTheWayIsAMissingPath) {
    // The second argument says that the failing name was a directory on the way. It turns ENOENT
    // from fileNotFound into pathNotFound, while EACCES keeps its answer.
    EXPECT_EQ(dosErrorFromErrno(ENOENT, true), DosError::pathNotFound);
    EXPECT_EQ(dosErrorFromErrno(EACCES, true), DosError::accessDenied);
}
