#include "job/source_file.h"

#include "job/report.h"
#include "job/text_utils.h"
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

std::string checkedSourceFile(std::string_view name, std::size_t longest) {
    const std::string tooLong =
        "\xFE ERROR : path too long (more than " + std::to_string(longest) + " characters)";
    if (name.size() > longest) raiseError(tooLong);
    platform::FileKind kind =
        hasWildcards(name) ? platform::FileKind::missing : platform::fileKind(name);
    for (const KindError& e : kindErrors)
        if (e.kind == kind) raiseError(e.message);
    std::string full = upperCase(platform::fullPath(name));
    if (full.size() > longest) raiseError(tooLong);
    return full;
}
