/*
 * Small text helpers for the job, along with a file lookup and an environment lookup.
 * hexDigitValue is the shared base for reading hexadecimal digits, and hexByte is its counterpart
 * for writing them.
 */
#include "job/text_utils.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "job/report.h"
#include "platform/ascii.h"
#include "platform/dos_files.h"
#include "platform/environment.h"

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // -1 and not 0, since 0 is a valid digit.
    return -1;
}

std::string rightAligned(std::string_view text, std::size_t width) {
    std::string result(text);
    // Text already as wide as the column is returned whole, not cut.
    if (result.size() < width) result.insert(0, width - result.size(), ' ');
    return result;
}

// A search that could not look for want of file handles has found nothing out: the run
// stops and says so, rather than take the file for missing.
SearchAnswer fileExists(std::string_view name) {
    const DosError error = platform::searchFinds(name, platform::attrAnyFile);
    if (error == DosError::tooManyOpenFiles)
        raiseError("\xFE ERROR : too many open files, can't look for " + std::string(name));
    return {code(error)};
}

std::string twoDigits(std::uint16_t number) {
    std::string digits = std::to_string(number);
    return digits.size() == 1 ? "0" + digits : digits;
}

// Without the lower bound, a negative count would turn into a huge size.
std::string blanks(int count) { return std::string(std::size_t(std::clamp(count, 0, 255)), ' '); }

std::string trimLeadingBlanks(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string hexByte(std::uint8_t number) {
    static constexpr char digits[] = "0123456789ABCDEF";
    // High digit first: 31 gives "1F".
    return {digits[number >> 4], digits[number & 15]};
}

std::string environmentValue(std::string_view name) {
    std::string wanted = platform::asciiUpper(name);
    std::string value;
    // Names match in either case and the last match wins. The value runs from the first "=", so
    // further ones belong to it; an unset name and an empty value both give an empty string.
    for (const std::string& entry : platform::environmentEntries()) {
        std::size_t equals = entry.find('=');
        if (equals == std::string::npos) continue;
        if (platform::asciiUpper(std::string_view(entry).substr(0, equals)) == wanted)
            value = entry.substr(equals + 1);
    }
    return value;
}

// The run time's conversion of text to a longint: the whole text must be the number,
// so a trailing blank makes it invalid, and every invalid text counts as 0.
std::int32_t wholeNumber(std::string_view text) {
    std::size_t pos = text.find_first_not_of(' ');
    if (pos == std::string_view::npos) return 0;
    bool negative = false;
    // The sign comes before the "$", so "-$10" gives -16.
    if (text[pos] == '+' || text[pos] == '-') negative = text[pos++] == '-';
    int base = 10;
    if (pos < text.size() && text[pos] == '$') {
        base = 16;
        ++pos;
    }
    if (pos == text.size()) return 0;
    // The negative range reaches one further than the positive one.
    const std::uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
    std::uint64_t value = 0;
    for (; pos < text.size(); ++pos) {
        int digit = hexDigitValue(text[pos]);
        if (digit < 0 || digit >= base) return 0;
        value = value * std::uint64_t(base) + std::uint64_t(digit);
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        if (value > limit) return 0;
    }
    // Negated in 64 bits, because 2147483648 does not fit a 32-bit integer before the sign is
    // applied.
    return negative ? std::int32_t(-std::int64_t(value)) : std::int32_t(value);
}

std::string joinPath(std::string_view directory, std::string_view name) {
    std::string path(directory);
    // An empty directory also gets the backslash: "" and "A.TXT" give "\A.TXT".
    if (path.empty() || !platform::isSeparator(path.back())) path += '\\';
    return path.append(name);
}
