/*
 * Remembers where the last finished message in the open upload file ends and truncates the file
 * there if the program stops early. Arming links a procedure into the exit chain, each finished
 * message moves the remembered end forward, and releasing disarms and unlinks it.
 */
#include "job/upload_guard.h"

#include <csignal>
#include <cstdint>

#include "job/dos_check.h"
#include "platform/dos_files.h"
#include "platform/exit.h"
#include "platform/held_file.h"

namespace {

// Read by the exit procedure, which may run in a signal handler.
struct UploadGuard {
    std::uint16_t handle = 0;
    std::int64_t wholeEnd = 0;
    platform::ExitProcedure next = nullptr;
    volatile std::sig_atomic_t armed = 0;
};

UploadGuard guard;

// Only a seek and a truncation: safe in a signal handler.
void cutBackUploadFile() {
    platform::exitProc() = guard.next;
    if (!guard.armed) return;
    guard.armed = 0;
    platform::cutFileAt(guard.handle, guard.wholeEnd);
}

std::int64_t positionOf(const platform::TextFile& upload) {
    DosResult<std::int64_t> at =
        platform::seekFileFar(std::uint16_t(upload.handle), 0, platform::SeekOrigin::current);
    stopOnDosError(at.error, "messageWhole");
    return at.value;
}

} // namespace

void guardUploadFile(const platform::TextFile& upload) {
    guard.handle = std::uint16_t(upload.handle);
    guard.wholeEnd = positionOf(upload);
    guard.next = platform::exitProc();
    platform::exitProc() = cutBackUploadFile;
    // Set last, because the exit procedure acts on the handle and the end as soon as it sees this
    // flag.
    guard.armed = 1;
}

void messageWhole(const platform::TextFile& upload) { guard.wholeEnd = positionOf(upload); }

void releaseUploadGuard() {
    guard.armed = 0;
    // Unlinked only while at the head of the chain; behind a later procedure it stays linked, and
    // the cleared flag makes it just pass control on.
    if (platform::exitProc() == cutBackUploadFile) platform::exitProc() = guard.next;
}
