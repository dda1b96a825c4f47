// Taking pakpost-command's command line apart. No character has a meaning here but
// the blank, the tab and '>': there is no shell to hand anything to.
#include "command_line.h"

#include "platform/ascii.h"
#include "platform/dosfs/dos_files.h"
#include "platform/process/exec.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

} // namespace

std::string wholeCommandTail(const std::vector<std::string>& given, const char* cmdline) {
    std::string_view line = cmdline ? cmdline : "";
    // Both conditions guard against a CMDLINE that belongs to some other command: it must be
    // longer than the limit, and its beginning must split into the very words given. A null
    // `cmdline` becomes an empty line and fails the first.
    bool cut = line.size() > platform::commandTailLimit &&
               platform::splitCommandTail(line.substr(0, platform::commandTailLimit)) == given;
    return cut ? std::string(line) : joined(given);
}

std::optional<std::string> afterSwitch(std::string_view tail) {
    std::size_t start = tail.find_first_not_of(" \t");
    // npos is tested first because npos + 2 would wrap round to 1 and let a blank tail through.
    // The size test then makes rest[0] and rest[1] valid to read.
    if (start == std::string_view::npos || tail.size() < start + 2) return std::nullopt;
    std::string_view rest = tail.substr(start);
    if (rest[0] != '/' || platform::asciiUpper(rest[1]) != 'C') return std::nullopt;
    // "/CD" is not the switch, but "/C" alone is, and gives an empty string rather than nothing.
    if (rest.size() > 2 && !isBlank(rest[2])) return std::nullopt;
    return std::string(rest.substr(2));
}

CommandLine parseCommandLine(std::string_view text) {
    CommandLine line;
    bool wantTarget = false;
    std::string word;
    auto endWord = [&] {
        // An empty word leaves wantTarget set, which is how "> FILE" carries the redirection
        // across the blank.
        if (word.empty()) return;
        if (wantTarget) {
            line.output = word;
            wantTarget = false;
        } else {
            line.words.push_back(word);
        }
        word.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (isBlank(c)) {
            endWord();
        } else if (c == '>') {
            endWord();
            if (wantTarget) line.valid = false; // "> >"
            // Each redirection sets `append` anew, so in "a >>X >Y" the output is Y and is not
            // appended to. The second '>' of a pair is skipped, or it would count as another
            // redirection without a file.
            line.append = i + 1 < text.size() && text[i + 1] == '>';
            if (line.append) ++i;
            wantTarget = true;
        } else {
            word += c;
        }
    }
    endWord();
    if (wantTarget) line.valid = false;
    return line;
}

bool namesNulDevice(std::string_view name) {
    int separator = platform::lastSeparator(name);
    std::string_view base = name.substr(std::size_t(separator));
    if (base.size() >= 2 && base[1] == ':') base.remove_prefix(2);
    // Cuts at the first dot, so "nul.tar.gz" names the device too.
    base = base.substr(0, base.find('.'));
    return platform::asciiUpper(base) == "NUL";
}

std::string hostArgument(const std::string& word) {
    bool drive = word.size() >= 2 && word[1] == ':' && platform::isAsciiLetter(word[0]);
    if (!drive && word.find('\\') == std::string::npos) return word;
    // A file that exists is looked up first; only when that fails is the word taken as the name of
    // a new one.
    DosResult<std::string> host = platform::hostPathOf(word);
    if (host.ok()) return host.value;
    host = platform::hostPathForCreate(word);
    if (host.ok()) return host.value;
    // Somewhere that does not exist: the same place written the host's way.
    std::string path = drive && platform::asciiUpper(word[0]) == 'C' ? word.substr(2) : word;
    // "C:\NONE\X" ends as "/NONE/X", while "D:\NONE\X" keeps its letter and becomes "D:/NONE/X".
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}
