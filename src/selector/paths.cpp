/*
 * Takes masks and paths apart by the position of their separators. Positions count from 1 and 0
 * means none, so a position is also the length of the text up to and including the separator.
 */
#include "selector/paths.h"

#include "platform/ascii.h"
#include "platform/dosfs/dos_files.h"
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
    // The trailing separator went first, or it would be the one found and the path would stay the
    // same.
    p.length = std::uint8_t(platform::lastSeparator(p.view()));
    return p;
}

bool fitsAsDirectory(std::string_view path) {
    return path.size() + 1 <= std::size_t(String80::capacity);
}

bool fitsAsFile(std::string_view path) { return path.size() <= std::size_t(String80::capacity); }

namespace {

int firstColon(std::string_view s) {
    std::size_t k = s.find(':');
    return k == std::string_view::npos ? 0 : int(k) + 1;
}

// The directory of a drive letter, or startDir when that drive's cannot be read.
String80 driveDirectory(char letter, const String80& startDir) {
    // Drive numbers start at 1 for A, so c and C both give 3.
    auto cd = platform::currentDirectory(platform::asciiUpper(letter) - 'A' + 1);
    return withBackslash(cd.ok() ? std::string_view(cd.value) : startDir.view());
}

} // namespace

void splitMask(SelectorPage& page) {
    std::string_view mask = page.mask.view();
    int p = platform::lastSeparator(mask);
    int k = firstColon(mask);
    int length = int(mask.size());
    // This test must come first: in an empty mask p equals length too, and it belongs here, with
    // startDir and an empty pattern.
    if (p == 0 && k == 0) {
        page.pattern = mask;
        page.dir = withBackslash(page.startDir);
    } else if (p == length) {
        page.pattern = "*.*";
        page.dir = mask;
    } else if (p == 0 && k == 2) {
        page.pattern = mask.substr(2); // empty for a bare drive such as A:
        page.dir = driveDirectory(mask[0], page.startDir);
    } else {
        // C:\A\*.TXT has its last separator at 5: the pattern is *.TXT and dir is C:\A\. At most
        // 12 characters of pattern are kept.
        page.pattern = mask.substr(std::size_t(p), 12);
        page.dir = mask.substr(0, std::size_t(p));
    }
}
