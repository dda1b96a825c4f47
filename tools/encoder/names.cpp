/*
 * Derives the names a job shows and writes from the source file's name. partNames reduces it to a
 * stem and extension, from which partFileName, headerName and stopName build theirs, changing only
 * letter case and adding numbers. nameLineName starts from the source name itself and keeps its
 * characters, cutting only its length.
 */
#include "names.h"

#include <cstdio>

namespace pakpost::encoder {
namespace {

constexpr std::size_t stemLength = 8;
constexpr std::size_t extLength = 3;
constexpr std::size_t nameLineMax = 60;
constexpr std::size_t nameLineKeep = 56;
constexpr std::size_t nameLineExtKeep = 4; // the '.' and three more

// Holding '/' and '.' here keeps folder separators and further dots out of a stem or extension.
constexpr std::string_view replacedCharacters = "<>=,';:*?&[]{}|^()/.\\\"~+@ ";

// Letter case as DOS knows it: only a to z and A to Z change. The encoder is a program of its
// own and links no platform code, so it keeps this one pair.
char upperLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char lowerLetter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

char safeChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte > 126 || replacedCharacters.find(c) != std::string_view::npos) return '_';
    return lowerLetter(c);
}

// Cutting first is enough, since each byte gives exactly one character; a two-byte UTF-8 letter
// becomes "__".
std::string safePart(std::string_view text, std::size_t maxLength) {
    std::string out;
    for (char c : text.substr(0, maxLength))
        out += safeChar(c);
    return out;
}

std::string upper(std::string text) {
    for (char& c : text)
        c = upperLetter(c);
    return text;
}

std::string hex2(unsigned value, bool capitals) {
    char text[3];
    // The mask keeps the number to two digits, which with the closing zero fill text.
    std::snprintf(text, sizeof text, capitals ? "%02X" : "%02x", value & 0xFFu);
    return text;
}

} // namespace

// A path that ends in '/' gives an empty name.
std::string_view baseName(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

PartNames partNames(std::string_view sourceName) {
    // The last '.' divides the name: "My.Report.html" gives "my_repor" and "htm".
    const auto dot = sourceName.rfind('.');
    if (dot == std::string_view::npos) return {safePart(sourceName, stemLength), {}};
    return {safePart(sourceName.substr(0, dot), stemLength),
            safePart(sourceName.substr(dot + 1), extLength)};
}

std::string partFileName(const PartNames& names, unsigned part, unsigned parts) {
    if (parts == 1) return names.stem + ".7pl";
    // The number is hexadecimal, so part 12 ends in ".p0c".
    return names.stem + ".p" + hex2(part, false);
}

std::string headerName(const PartNames& names) {
    const auto dot = names.ext.empty() ? "" : ".";
    return upper(names.stem + dot + names.ext);
}

std::string stopName(const PartNames& names, unsigned part, unsigned parts) {
    if (parts == 1) return upper(names.stem) + ".7PL";
    return upper(names.stem) + ".P" + hex2(part, true) + "/" + hex2(parts, true);
}

std::string nameLineName(std::string_view sourceName) {
    if (sourceName.size() <= nameLineMax) return std::string(sourceName);
    const auto dot = sourceName.rfind('.');
    if (dot == std::string_view::npos) return std::string(sourceName.substr(0, nameLineMax));
    // At most 56 + 4 characters, so the limit of 60 holds: a long name ending in ".html" ends in
    // ".htm".
    return std::string(sourceName.substr(0, nameLineKeep)) +
           std::string(sourceName.substr(dot, nameLineExtKeep));
}

} // namespace pakpost::encoder
