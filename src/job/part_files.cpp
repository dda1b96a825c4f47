/*
 * Links a source path to the names of its part files, in both directions: names are built from the
 * base name, and a found name is read back to its number.
 */
#include "job/part_files.h"

#include "job/text_utils.h"
#include "platform/ascii.h"
#include "platform/dosfs/dos_files.h"

std::string partBaseName(std::string_view sourceFile) {
    std::string_view name = sourceFile.substr(std::size_t(platform::lastSeparator(sourceFile)));
    // The path is cut off first, so a dot in a directory name does not end the stem.
    return platform::asciiUpper(name.substr(0, name.find('.')));
}

std::string singlePartName(std::string_view baseName) {
    return std::string(baseName) + ".7PL";
}

std::string numberedPartName(std::string_view baseName, int number) {
    // 10 gives .P0A; only the low byte is used.
    return std::string(baseName) + ".P" + hexByte(std::uint8_t(number));
}

int partNumberOf(std::string_view dosName) {
    std::size_t dot = dosName.find('.');
    if (dot == std::string_view::npos) return 0;
    std::string_view extension = dosName.substr(dot + 1, 3);
    if (extension.size() < 3) return 0;
    int high = hexDigitValue(extension[1]);
    int low = hexDigitValue(extension[2]);
    if (high < 0 || low < 0) return 0;
    return high * 16 + low;
}
