// Taking a DOS command tail apart, and telling a tail that cut its line.
#include "platform/process/command_tail.h"

namespace platform {

bool tailCutsLine(std::string_view commandTail, std::string_view commandLine) {
    return commandTail.size() == commandTailLimit && commandLine.size() > commandTailLimit &&
           commandLine.starts_with(commandTail);
}

// As a DOS program's start-up code split its command tail: at blanks and tabs, with
// no quoting of any kind.
std::vector<std::string> splitCommandTail(std::string_view tail) {
    std::vector<std::string> words;
    std::string word;
    for (char c : tail) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

} // namespace platform
