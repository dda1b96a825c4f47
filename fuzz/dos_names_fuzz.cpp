// 8.3 names and wildcard patterns made of any host name, and DOS pattern matching.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/dosfs/dos_files.h"

using namespace platform;

namespace {

// The '.' is in this set because checkShape cuts a name at its first '.', so a second one lands in
// the extension and fails there: "A.B.C" gives the extension "B.C".
constexpr std::string_view replacedCharacters = " <>=,';:*?&[]{}|^()/.\\\"~+@";

// The wildcard test must come first, since '*' and '?' are also in replacedCharacters. The
// unsigned copy makes bytes from 0x80 up compare as 128 to 255, so the upper bound rejects them
// whether or not char is signed.
bool allowedInName(char c, bool wildcards) {
    if (wildcards && (c == '*' || c == '?')) return true;
    auto u = static_cast<unsigned char>(c);
    if (u < 33 || u > 126 || (c >= 'a' && c <= 'z')) return false;
    return replacedCharacters.find(c) == std::string_view::npos;
}

// At most 8 characters, a '.' and at most 3 more, all of them allowed in a DOS name.
void checkShape(std::string_view input, const std::string& name, bool wildcards) {
    // Cut at the first '.', "." would have an empty extension and fail below, so the dot entries
    // leave early, and only if the input was exactly that text.
    if (name == "." || name == "..") {
        fuzz::check(input == name, "only \".\" and \"..\" stay dot entries", input, name);
        return;
    }
    fuzz::check(name.size() <= 12, "a DOS name has at most 12 characters", input, name);
    std::size_t dot = name.find('.');
    // Without a '.', dot is npos and the stem is the whole name. An empty name passes every check
    // here.
    std::string_view stem = std::string_view(name).substr(0, dot);
    std::string_view ext =
        dot == std::string::npos ? std::string_view() : std::string_view(name).substr(dot + 1);
    fuzz::check(stem.size() <= 8, "a DOS name's stem has at most 8 characters", input, name);
    fuzz::check(ext.size() <= 3, "a DOS name's extension has at most 3 characters", input, name);
    fuzz::check(dot == std::string::npos || !ext.empty(), "a '.' is followed by an extension",
                input, name);
    for (char c : stem)
        fuzz::check(allowedInName(c, wildcards), "a DOS name's stem has allowed characters only",
                    input, name);
    for (char c : ext)
        fuzz::check(allowedInName(c, wildcards),
                    "a DOS name's extension has allowed characters only", input, name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const std::string name = dosNameOf(input);
    checkShape(input, name, false);
    fuzz::check(dosNameOf(name) == name, "dosNameOf is idempotent on its own output", input, name);
    // Unlike the self-match below, this is asked of an empty name too.
    fuzz::check(matchesPattern("*.*", name), "*.* matches every DOS name", input, name);
    fuzz::check(matchesPattern("????????.???", name), "????????.??? matches every DOS name", input,
                name);
    if (!name.empty())
        fuzz::check(matchesPattern(name, name), "a DOS name matches itself", input, name);

    const std::string pattern = dosPatternOf(input);
    checkShape(input, pattern, true);
    fuzz::check(dosPatternOf(pattern) == pattern, "dosPatternOf is idempotent on its own output",
                input, pattern);
    // With a wildcard in the input the two may differ, because checkShape allows '*' and '?' in
    // the pattern but not in the name.
    if (input.find_first_of("*?") == std::string_view::npos)
        fuzz::check(pattern == name, "without wildcards a pattern is the DOS name", input, pattern);
    if (!pattern.empty())
        fuzz::check(matchesPattern(pattern, name),
                    "a pattern matches the name made of the same text", input,
                    pattern + " " + name);

    // Any text as pattern and as name: no crash, and the answer does not change.
    std::size_t half = size / 2;
    // These halves skip dosNameOf and dosPatternOf, so the matcher also meets lower case, NUL
    // bytes and several dots. Five bytes split into two and three; a single byte leaves the
    // pattern empty.
    std::string_view left = input.substr(0, half), right = input.substr(half);
    fuzz::check(matchesPattern(left, right) == matchesPattern(left, right),
                "matchesPattern is a function of its inputs", input);
    return 0;
}
