#include "selector/paths.h"

#include "platform/ascii.h"
#include "platform/dos_files.h"
#include "selector/session.h"

String80 withBackslash(std::string_view path) {
    String80 p = path;
    if (p.empty() || !platform::isSeparator(p.at(p.size()))) p.append('\\');
    return p;
}

String80 withoutBackslash(std::string_view path) {
    String80 p = path;
    if (!p.empty() && platform::isSeparator(p.at(p.size()))) p.length--;
    return p;
}

String80 parentDirectory(std::string_view path) {
    String80 p = withoutBackslash(path);
    p.length = std::uint8_t(platform::lastSeparator(p.view()));
    return p;
}

namespace {

int firstColon(std::string_view s) {
    std::size_t k = s.find(':');
    return k == std::string_view::npos ? 0 : int(k) + 1;
}

// The directory of a drive letter, or startDir when that drive's cannot be read.
String80 driveDirectory(char letter, const String80& startDir) {
    auto cd = platform::currentDirectory(platform::asciiUpper(letter) - 'A' + 1);
    return withBackslash(cd.ok() ? std::string_view(cd.value) : startDir.view());
}

} // namespace

void splitMask(SelectorSession& s) {
    std::string_view mask = s.mask.view();
    int p = platform::lastSeparator(mask);
    int k = firstColon(mask);
    int length = int(mask.size());
    if (p == 0 && k == 0) {
        s.pattern = mask;
        s.dir = withBackslash(s.startDir);
    } else if (p == length) {
        s.pattern = "*.*";
        s.dir = mask;
    } else if (p == 0 && k == 2) {
        s.pattern = mask.substr(2); // empty for a bare drive such as A:
        s.dir = driveDirectory(mask[0], s.startDir);
    } else {
        s.pattern = mask.substr(std::size_t(p), 12);
        s.dir = mask.substr(0, std::size_t(p));
    }
}
