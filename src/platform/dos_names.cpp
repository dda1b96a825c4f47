// Separators, 8.3 names and wildcard patterns. Pure functions of their inputs.
//
// The DOS name of a host entry is made exactly as the encoder makes the names of its
// part files, so that the program's searches for FILE.P?? always meet what it wrote.
#include <string_view>

#include "platform/dos_files.h"
#include "platform/internal/dos_host.h"

namespace platform {
namespace {

constexpr std::string_view replacedCharacters = " <>=,';:*?&[]{}|^()/.\\\"~+@";
constexpr std::size_t nameField = 8;
constexpr std::size_t extField = 3;

// One field of a DOS name or pattern: bytes outside 32..126 and the listed characters
// become '_', a to z capitals, at most `width` characters.
std::string dosField(std::string_view text, std::size_t width, bool keepWildcards) {
    std::string out;
    for (char ch : text) {
        if (out.size() == width) break;
        unsigned char c = static_cast<unsigned char>(ch);
        bool wildcard = ch == '*' || ch == '?';
        if (keepWildcards && wildcard)
            out += ch;
        else if (c < 32 || c > 126 || replacedCharacters.find(ch) != std::string_view::npos)
            out += '_';
        else
            out += asciiUpper(ch);
    }
    return out;
}

std::string dosForm(std::string_view name, bool keepWildcards) {
    if (isDotEntry(name)) return std::string(name);
    std::size_t dot = name.rfind('.');
    std::string_view stem = name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    std::string result = dosField(stem, nameField, keepWildcards);
    std::string extension = dosField(ext, extField, keepWildcards);
    if (!extension.empty()) result += '.' + extension;
    return result;
}

// The 11 characters DOS compares: name and extension fields, blank-padded. In a
// pattern a '*' turns the rest of its field into '?'.
std::string fcbForm(std::string_view name, bool pattern) {
    std::string_view stem = name, ext;
    if (!isDotEntry(name)) {
        std::size_t dot = name.rfind('.');
        if (dot != std::string_view::npos) {
            stem = name.substr(0, dot);
            ext = name.substr(dot + 1);
        }
    }
    std::string out;
    auto field = [&](std::string_view text, std::size_t width) {
        std::size_t start = out.size();
        for (char c : text) {
            if (out.size() - start == width) break;
            if (pattern && c == '*') {
                out.append(width - (out.size() - start), '?');
                break;
            }
            out += asciiUpper(c);
        }
        out.append(width - (out.size() - start), ' ');
    };
    field(stem, nameField);
    field(ext, extField);
    return out;
}

} // namespace

bool isSeparator(char c) { return c == '\\' || c == '/'; }

int lastSeparator(std::string_view s) {
    for (std::size_t i = s.size(); i > 0; --i)
        if (isSeparator(s[i - 1])) return int(i);
    return 0;
}

bool containsSeparator(std::string_view s) { return lastSeparator(s) != 0; }

std::string dosNameOf(std::string_view hostName) { return dosForm(hostName, false); }

std::string dosPatternOf(std::string_view pattern) { return dosForm(pattern, true); }

bool hasWildcards(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// A '?' matches any character and also the blank that pads a short field, so FILE.P??
// takes FILE.P1 as well: DOS matches this way, and the program relies on it nowhere
// but keeps it.
bool matchesPattern(std::string_view dosPattern, std::string_view dosName) {
    if (dosPattern.empty()) return false;
    std::string p = fcbForm(dosPattern, true);
    std::string n = fcbForm(dosName, false);
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i] != '?' && p[i] != n[i]) return false;
    return true;
}

} // namespace platform
