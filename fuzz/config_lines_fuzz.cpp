// The configuration reader's steps that never stop the program, on any file: the text
// file's line reading, then per line what readConfigFile does before it checks a value
// (comments skipped, leading blanks dropped, the call fields, the split size, the message
// type). The first byte chooses a long first line that puts the rest at the end of the
// read buffer, so that a CR LF split over two reads is met as well.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "job/settings.h"
#include "job/text_utils.h"
#include "platform/ascii.h"
#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/text_file.h"

namespace {

constexpr std::size_t maxLine = 255;
constexpr char endOfFileMark = 26;

// The lines a text file holds, read the simple way: up to the first ^Z, cut at CR LF, LF
// or a lone CR, a last line without an end counted too, each kept to 255 characters.
std::vector<std::string> referenceLines(std::string_view text, std::size_t& lineEnds) {
    text = text.substr(0, text.find(endOfFileMark));
    std::vector<std::string> lines;
    std::string line;
    lineEnds = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++lineEnds;
            lines.push_back(line.substr(0, maxLine));
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line.substr(0, maxLine));
    return lines;
}

// The run time's number conversion for decimal text, the plain way: blanks, an optional
// sign, digits to the end, within a longint; anything else is 0.
std::int32_t referenceNumber(std::string_view text) {
    std::size_t pos = text.find_first_not_of(' ');
    if (pos == std::string_view::npos) return 0;
    text.remove_prefix(pos);
    bool negative = text[0] == '-';
    if (text[0] == '+' || text[0] == '-') text.remove_prefix(1);
    bool hex = !text.empty() && text[0] == '$';
    if (hex) text.remove_prefix(1);
    if (text.empty()) return 0;
    std::uint64_t value = 0;
    auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, hex ? 16 : 10);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    if (value > (negative ? 2147483648ULL : 2147483647ULL)) return 0;
    return negative ? std::int32_t(-std::int64_t(value)) : std::int32_t(value);
}

bool isDecimal(std::string_view text) {
    std::size_t pos = text.find_first_not_of(' ');
    if (pos == std::string_view::npos) return false;
    if (text[pos] == '+' || text[pos] == '-') ++pos;
    if (pos == text.size()) return false;
    for (; pos < text.size(); ++pos)
        if (text[pos] < '0' || text[pos] > '9') return false;
    return true;
}

void checkNumber(std::string_view text) {
    std::int32_t got = wholeNumber(text);
    if (isDecimal(text)) {
        fuzz::check(got == referenceNumber(text), "wholeNumber agrees on decimal text", text,
                    std::to_string(got));
    } else if (text.find('$') == std::string_view::npos) {
        fuzz::check(got == 0, "wholeNumber gives 0 for text that is no number", text,
                    std::to_string(got));
    } else {
        fuzz::check(got == referenceNumber(text), "wholeNumber agrees on hexadecimal text", text,
                    std::to_string(got));
    }
}

void checkUpperCase(std::string_view text) {
    std::string upper = platform::asciiUpper(text);
    fuzz::check(upper.size() == text.size(), "upperCase keeps the length", text, upper);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        char want = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        fuzz::check(upper[i] == want, "upperCase changes a to z only", text, upper);
    }
}

// What readConfigFile does with a line before it judges the value.
void checkConfigLine(int position, const std::string& line) {
    std::string trimmed = trimLeadingBlanks(line);
    fuzz::check(trimmed.empty() || trimmed[0] != ' ', "trimLeadingBlanks leaves no leading blank",
                line, trimmed);
    fuzz::check(trimmed.size() <= line.size() &&
                    std::string_view(line).substr(line.size() - trimmed.size()) == trimmed &&
                    line.find_first_not_of(' ') >= line.size() - trimmed.size(),
                "trimLeadingBlanks drops blanks only, from the start", line, trimmed);
    checkNumber(line);
    checkNumber(trimmed);
    checkUpperCase(line);
    switch (position) {
    case 2:
    case 3:
    case 4: {
        Call call(trimmed);
        fuzz::check(call.view() == std::string_view(trimmed).substr(0, Call::capacity),
                    "a call keeps its first six characters", trimmed, call.str());
        break;
    }
    case 6: {
        std::string type = platform::asciiUpper(std::string_view(trimmed).substr(0, 1));
        fuzz::check(type.size() == (trimmed.empty() ? 0 : 1), "the message type is one character",
                    trimmed, type);
        break;
    }
    case 1:
    case 7:
    case 8:
    case 9: {
        String255 value(trimmed);
        fuzz::check(value.view() == trimmed, "a line of 255 characters fits a setting", trimmed,
                    value.str());
        break;
    }
    default: break;
    }
}

} // namespace

namespace {

const std::filesystem::path& configFile() {
    static const std::filesystem::path path = fuzz::scratchDirectory() / "PAKPOST.CFG";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string text;
    if (data[0] & 0x80) text = std::string(4095 - (data[0] & 0x1F), 'p') + "\r";
    text.append(reinterpret_cast<const char*>(data + 1), size - 1);
    std::ofstream(configFile(), std::ios::binary | std::ios::trunc) << text;

    std::size_t lineEnds = 0;
    const std::vector<std::string> expected = referenceLines(text, lineEnds);

    platform::TextFile file;
    fuzz::check(platform::textReset(file, platform::dosPathOfHost(configFile().string())) ==
                    DosError::none,
                "the file just written opens", text);
    std::vector<std::string> lines;
    int position = 1;
    std::string line;
    while (!platform::textEof(file)) {
        fuzz::check(lines.size() <= lineEnds, "never more lines than line ends + 1", text);
        fuzz::check(platform::textReadLine(file, line, maxLine) == DosError::none,
                    "a line of a readable file reads", text);
        fuzz::check(line.size() <= maxLine, "a line has at most 255 characters", text, line);
        fuzz::check(line.find_first_of("\r\n\x1A") == std::string::npos,
                    "a line holds no line end and no ^Z", text, line);
        lines.push_back(line);
        if (!line.empty() && line[0] == '#') continue;
        checkConfigLine(position++, line);
    }
    fuzz::check(platform::textClose(file) == DosError::none, "the file closes", text);
    fuzz::check(lines == expected, "the lines read are the lines the file holds", text,
                std::to_string(lines.size()) + " lines instead of " +
                    std::to_string(expected.size()));
    return 0;
}
