/*
 * Keeps a lock file in the current directory until the program ends or the lock is given up. All
 * functions share one static record: lockWorkDirectory fills it after making sure the exit
 * procedure is linked, and releaseWorkDirectory removes the file through the stored handle.
 */
#include "job/work_lock.h"

#include <string>

#include "job/report.h"
#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/own_files.h"
#include "platform/process/exit.h"

namespace {

struct WorkLock {
    bool installed = false;
    bool held = false;
    std::uint16_t handle = 0;
    platform::ExitProcedure savedExitProc = nullptr;
};

// Built on first use, so it is ready even when a hook asks for it during static initialisation.
WorkLock& workLock() {
    static WorkLock lock;
    return lock;
}

void releaseAtExit() {
    platform::exitProc() = workLock().savedExitProc;
    workLock().installed = false;
    releaseWorkDirectory();
}

} // namespace

void installWorkDirectoryLock() {
    WorkLock& lock = workLock();
    // lockWorkDirectory calls this too; linking twice would save releaseAtExit as its own
    // successor and lose the rest of the chain.
    if (lock.installed) return;
    lock.installed = true;
    lock.savedExitProc = platform::exitProc();
    platform::exitProc() = releaseAtExit;
}

void lockWorkDirectory() {
    installWorkDirectoryLock();
    DosResult<std::uint16_t> handle = platform::lockOwnFile(lockFileName);
    if (handle.error == DosError::lockViolation)
        raiseError("\xFE ERROR : tmp disk/dir in use by another PAKPOST job");
    if (!handle.ok())
        raiseError("\xFE ERROR : can't lock tmp disk/dir[" + platform::fullPath(lockFileName) +
                   "]");
    WorkLock& lock = workLock();
    lock.handle = handle.value;
    lock.held = true;
}

void releaseWorkDirectory() {
    WorkLock& lock = workLock();
    if (!lock.held) return;
    lock.held = false;
    // At the place where it was made, whichever directory is current now.
    platform::removeOwnFile(lock.handle);
}
