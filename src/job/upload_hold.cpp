/*
 * Takes the upload file under a lock early, checks how it ends, and later hands the same handle to
 * the text writer. One static record carries the handle, size and append point from holdUploadFile
 * to openHeldUpload, and releaseUploadHold ends its use. Names that belong to the job are refused
 * before the file is opened or created; its contents are checked afterwards. An exit procedure
 * removes a file the hold created if it is still empty when the program ends.
 */
#include "job/upload_hold.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "job/dos_check.h"
#include "job/encoder_run.h"
#include "job/part_files.h"
#include "job/report.h"
#include "job/upload_output.h"
#include "job/upload_target.h"
#include "job/work_lock.h"
#include "platform/dos_files.h"
#include "platform/exit.h"
#include "platform/held_file.h"

namespace {

constexpr char endOfFileMark = 26;
constexpr std::int64_t markWindow = 128; // a mark among the last bytes ends the file

struct UploadHold {
    bool taken = false; // holdUploadFile has run
    bool held = false;  // a file is held (not so for the NUL device)
    // The hold made the file itself; without this the exit procedure leaves even an empty file in
    // place.
    bool created = false;
    std::uint16_t handle = 0;
    std::int64_t size = 0;
    std::int64_t end = 0; // where the next message goes
    std::string hostPath;
    platform::ExitProcedure next = nullptr;
};

UploadHold hold;

// A file that the hold made and that no message reached is taken away again; the lock
// goes with the program.
void dropAtExit() {
    platform::exitProc() = hold.next;
    if (hold.held && hold.created) platform::removeIfStillEmpty(hold.handle, hold.hostPath.c_str());
    hold.held = false;
}

[[noreturn]] void refuse(std::string_view what, std::string_view path) {
    raiseError("\xFE ERROR : " + std::string(what) + " (" + std::string(path) + ")");
}

// FILE.7PL or FILE.P01 .. FILE.PFF for the base name FILE.
bool isPartName(std::string_view dosName, std::string_view base) {
    const std::size_t dot = dosName.find('.');
    if (dot == std::string_view::npos || dosName.substr(0, dot) != base) return false;
    const std::string_view extension = dosName.substr(dot + 1);
    return extension == "7PL" ||
           (extension.size() == 3 && extension[0] == 'P' && partNumberOf(dosName) != 0);
}

// The files the job makes in the work directory, and the source file, are never the
// upload file, whether they are there yet or not.
void refuseJobNames(std::string_view path, std::string_view sourceFile, std::string_view base) {
    const platform::EntryPlace upload = platform::placeOf(path);
    const platform::EntryPlace lock = platform::placeOf(lockFileName);
    // The directories are compared by device and directory identity, not by path text, so another
    // spelling of the work directory is still recognised. The lock file's name has no directory,
    // so its place stands for the current one.
    const bool inWorkDirectory =
        upload.known && upload.device == lock.device && upload.directory == lock.directory;
    if (inWorkDirectory && upload.dosName == lock.dosName)
        refuse("output file is the lock file of the job", path);
    if (inWorkDirectory && upload.dosName == swapFileName)
        refuse("output file is the swap file of the job", path);
    if (inWorkDirectory && isPartName(upload.dosName, base))
        refuse("output file is a part the encoder writes", path);
    refuseJobFileAsUpload(path, {std::string(sourceFile)});
}

struct HoldRefusal {
    platform::HoldResult result;
    const char* what;
};

constexpr HoldRefusal refusals[] = {
    {platform::HoldResult::inUse, "output file in use by another PAKPOST job"},
    {platform::HoldResult::directory, "output file is a directory"},
    {platform::HoldResult::special, "output file is not a regular file (FIFO, socket or device)"},
    {platform::HoldResult::noDirectory, "output file's directory doesn't exist"},
    {platform::HoldResult::notWritable, "output file can't be written (no permission)"},
    {platform::HoldResult::foreignLink, "output file is a link of another user"},
    {platform::HoldResult::danglingLink, "output file is a link that leads nowhere"},
};

// Where the next message goes: the end of the file, or its first character 26 among
// the last 128 bytes.
std::int64_t appendPoint(std::uint16_t handle, std::int64_t size) {
    // A file shorter than the window is read from its start. With a size of 1000 the read begins
    // at 872, and a mark at index 120 of the buffer gives 992 as the append point.
    const std::int64_t window = std::min(size, markWindow);
    char bytes[markWindow];
    DosResult<std::uint32_t> got =
        platform::readFileAt(handle, size - window, bytes, std::uint32_t(window));
    stopOnDosError(got.error, "holdUploadFile");
    // The search covers only the bytes really read, since the rest of the buffer is uninitialised
    // after a short read.
    const void* mark = std::memchr(bytes, endOfFileMark, got.value);
    if (!mark) return size;
    return size - window + (static_cast<const char*>(mark) - bytes);
}

// Empty, or its last line the terminator with its CR LF.
bool endsWithWholeMessage(std::uint16_t handle, std::int64_t end) {
    if (end == 0) return true;
    const std::string last = std::string(messageTerminator) + "\r\n";
    // The line break in front makes sure the terminator is a line of its own and not the end of a
    // longer one. Only a file that consists of nothing but the terminator line may lack it: for a
    // terminator of T characters, an end of T + 2 is compared with `last`, and any other end needs
    // at least T + 4 bytes.
    const std::string tail = "\r\n" + last;
    const std::int64_t length = end == std::int64_t(last.size()) ? end : std::int64_t(tail.size());
    if (end < length) return false;
    std::string bytes(std::size_t(length), '\0');
    DosResult<std::uint32_t> got =
        platform::readFileAt(handle, end - length, bytes.data(), std::uint32_t(length));
    stopOnDosError(got.error, "holdUploadFile");
    return got.value == length && (bytes == tail || bytes == last);
}

// Joins the exit chain before the contents are examined, so that a stop during those checks still
// takes away a file that was just created.
void take(const platform::HeldFile& file) {
    hold.held = true;
    hold.created = file.created;
    hold.handle = file.handle;
    hold.size = file.size;
    hold.hostPath = file.hostPath;
    hold.next = platform::exitProc();
    platform::exitProc() = dropAtExit;
}

} // namespace

void holdUploadFile(std::string_view path, std::string_view sourceFile, std::string_view partBase) {
    // The assembly calls this again after the encoder run; returning here keeps the handle and
    // append point found the first time.
    if (hold.taken) return;
    if (path.empty() || platform::isSeparator(path.back()))
        refuse("output file is a directory", path);
    refuseJobNames(path, sourceFile, partBase);
    const platform::HeldFile file = platform::holdFile(path);
    for (const HoldRefusal& r : refusals)
        if (file.result == r.result) refuse(r.what, path);
    if (file.result == platform::HoldResult::failed)
        runtimeStop(code(file.error), "holdUploadFile");
    hold.taken = true;
    // The device counts as taken but not as held: it has no append point, and openHeldUpload sends
    // it through openUploadFile instead.
    if (file.result == platform::HoldResult::dosDevice) return;
    take(file);
    hold.end = appendPoint(hold.handle, hold.size);
    if (!endsWithWholeMessage(hold.handle, hold.end))
        refuse("upload file doesn't end with a whole message", path);
}

void openHeldUpload(platform::TextFile& upload, std::string_view path) {
    if (!hold.held) {
        openUploadFile(upload, path);
        return;
    }
    reportLine((hold.created ? "Creating : " : "Adding to : ") + std::string(path));
    // Cutting is needed only when a mark was found: it drops the mark and everything behind it, as
    // from 1000 bytes to 992, so that new messages do not follow an end-of-file character. Without
    // a mark, moving to the end is enough.
    stopOnDosError(
        hold.end < hold.size
            ? platform::cutFileAt(hold.handle, hold.end)
            : platform::seekFileFar(hold.handle, hold.end, platform::SeekOrigin::start).error,
        "openUploadFile");
    // The writer gets the held handle rather than opening the path again, so what is written is
    // the very file that was checked.
    platform::textWriteFrom(upload, hold.handle);
}

// Leaves the handle open for the text file to close. The upload guard joined the exit chain later
// and is released first, which puts dropAtExit back at the head where it can be unlinked. Clearing
// `held` disarms it even if another procedure is still in front.
void releaseUploadHold() {
    hold.taken = false;
    hold.held = false;
    if (platform::exitProc() == dropAtExit) platform::exitProc() = hold.next;
}
