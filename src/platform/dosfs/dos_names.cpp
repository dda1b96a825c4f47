// Separators, 8.3 names and wildcard patterns. Pure functions of their inputs.
//
// The DOS name of a host entry is made exactly as the encoder makes the names of its
// part files, so that the program's searches for FILE.P?? always meet what it wrote.
#include <algorithm>
#include <array>
#include <string_view>

#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/internal/dos_host.h"

namespace platform {
namespace {

constexpr std::string_view replacedCharacters = " <>=,';:*?&[]{}|^()/.\\\"~+@";
constexpr std::size_t nameField = 8;
constexpr std::size_t extField = 3;

// What each byte becomes in a DOS name: bytes outside 32..126 and the listed characters
// '_', a to z capitals, the rest themselves.
constexpr std::array<char, 256> dosCharacters = [] {
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        bool replaced =
            c < 32 || c > 126 || replacedCharacters.find(char(c)) != std::string_view::npos;
        bool lower = c >= 'a' && c <= 'z';
        table[std::size_t(c)] = replaced ? '_' : lower ? char(c - 'a' + 'A') : char(c);
    }
    return table;
}();

// One field of a DOS name or pattern, at most `width` characters, written at out; the
// number of characters written.
std::size_t putDosField(char* out, std::string_view text, std::size_t width, bool keepWildcards) {
    text = text.substr(0, width);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        bool wildcard = ch == '*' || ch == '?';
        out[i] = keepWildcards && wildcard ? ch : dosCharacters[static_cast<unsigned char>(ch)];
    }
    return text.size();
}

std::string dosForm(std::string_view name, bool keepWildcards) {
    if (isDotEntry(name)) return std::string(name);
    std::size_t dot = name.rfind('.');
    std::string_view stem = name.substr(0, dot);
    std::string_view ext =
        dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    char form[nameField + 1 + extField];
    std::size_t length = putDosField(form, stem, nameField, keepWildcards);
    if (!ext.empty()) {
        form[length++] = '.';
        length += putDosField(form + length, ext, extField, keepWildcards);
    }
    return std::string(form, length);
}

// The 11 characters DOS compares: name and extension fields, blank-padded. In a
// pattern a '*' turns the rest of its field into '?'.
FcbName fcbForm(std::string_view name, bool pattern) {
    std::string_view stem = name, ext;
    if (!isDotEntry(name)) {
        std::size_t dot = name.rfind('.');
        if (dot != std::string_view::npos) {
            stem = name.substr(0, dot);
            ext = name.substr(dot + 1);
        }
    }
    FcbName out;
    out.fill(' ');
    auto field = [&](std::string_view text, std::size_t start, std::size_t width) {
        for (std::size_t i = 0; i < width && i < text.size(); ++i) {
            if (pattern && text[i] == '*') {
                std::fill(out.begin() + long(start + i), out.begin() + long(start + width), '?');
                return;
            }
            out[start + i] = asciiUpper(text[i]);
        }
    };
    field(stem, 0, nameField);
    field(ext, nameField, extField);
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

FcbName fcbPatternOf(std::string_view dosPattern) { return fcbForm(dosPattern, true); }

// A '?' matches any character and also the blank that pads a short field, so FILE.P??
// takes FILE.P1 as well: DOS matches this way, and the program relies on it nowhere
// but keeps it.
bool matchesFcbPattern(const FcbName& pattern, std::string_view dosName) {
    FcbName n = fcbForm(dosName, false);
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != n[i]) return false;
    return true;
}

bool matchesPattern(std::string_view dosPattern, std::string_view dosName) {
    return !dosPattern.empty() && matchesFcbPattern(fcbPatternOf(dosPattern), dosName);
}

} // namespace platform
