#include "job/source_file.h"

#include "job/part_files.h"
#include "job/path_field.h"
#include "job/report.h"
#include "platform/ascii.h"
#include "platform/dos_files.h"

namespace {

struct KindError {
    platform::FileKind kind;
    const char* message;
};

// A pattern or a directory is no file, as a name that finds nothing is none.
constexpr KindError kindErrors[] = {
    {platform::FileKind::missing, "\xFE ERROR : file ddoesn't exist"},
    {platform::FileKind::directory, "\xFE ERROR : file ddoesn't exist"},
    {platform::FileKind::special, "\xFE ERROR : not a regular file (FIFO, socket or device)"},
    {platform::FileKind::unreadable, "\xFE ERROR : file can't be read (no permission)"},
};

} // namespace

std::string checkedSourceFile(std::string_view name) {
    if (!pathFits(name)) refuseLongPath("file name");
    platform::FileKind kind =
        platform::hasWildcards(name) ? platform::FileKind::missing : platform::fileKind(name);
    // The name as it was given follows, so that a user sees which one it was.
    for (const KindError& e : kindErrors)
        if (e.kind == kind) raiseError(e.message + (" [" + std::string(name) + "]"));
    std::string full = platform::asciiUpper(platform::fullPath(name));
    if (!pathFits(full)) refuseLongPath("file name");
    // The encoder names the parts of ".hidden" ".p01" and on: names the part search,
    // which looks for BASE.P??, can never find.
    if (partBaseName(full).empty())
        raiseError("\xFE ERROR : file name begins with a dot, 7PLUS can't name its parts [" +
                   std::string(name) + "]");
    return full;
}
