/*
 * Decides what the text received so far means for the current step of the dialogue. classifyAnswer
 * has look split the text into lines and note a prompt and the first refusal, then applies the
 * rules of the stage. Nothing is kept between calls: waitAnswer passes the whole text again after
 * each read, and a default Answer, whose reply is waiting, asks it to read on. lastAnswer is the
 * fallback for when reading has ended.
 */
#include "answers.h"

#include <algorithm>
#include <vector>

#include "platform/ascii.h"

namespace pakpost::send {
namespace {

std::string_view trimmed(std::string_view text) {
    const char* blanks = " \t";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The non-empty lines, the unfinished last one included.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    // The bound is <= so that end + 1 can step past the text and stop the loop. "a\r\nb" gives
    // "a", an empty piece between the two line ends, and "b".
    while (at <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trimmed(text.substr(at, end - at));
        // Dropping empty lines is also what lets isPrompt call back(), which needs at least one
        // character.
        if (!line.empty()) lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// Only the line is lowered, so the prefix must be given in lower case. A line shorter than the
// prefix never matches.
bool startsWith(std::string_view line, std::string_view lowerPrefix) {
    return platform::asciiLower(line.substr(0, lowerPrefix.size())) == lowerPrefix;
}

bool holds(std::string_view line, std::string_view lowerWord) {
    return platform::asciiLower(line).find(lowerWord) != std::string::npos;
}

// The command prompt, "(1) N0BBS BBS (H for help) >".
bool isPrompt(std::string_view line) { return line.back() == '>'; }

// The colon must have arrived too: "Password" alone may be a line still coming in, and the step
// waits for the rest.
bool isQuestion(std::string_view line, std::string_view lowerPrefix) {
    return startsWith(line, lowerPrefix) && line.find(':') != std::string_view::npos;
}

// The BBS's ways of saying no: "*** Error : ...", "The address for ... is incorrect.",
// "Message for ... has been cancelled (message has no title).", "Password error !".
constexpr std::string_view refusalWords[] = {"error",   "incorrect", "cancelled",  "canceled",
                                             "refused", "rejected",  "not allowed"};

// Three leading stars are enough by themselves; otherwise one of the words anywhere in the line,
// in upper or lower case, makes it a refusal.
bool isRefusal(std::string_view line) {
    if (line.substr(0, 3) == "***") return true;
    return std::any_of(std::begin(refusalWords), std::end(refusalWords),
                       [&](std::string_view word) { return holds(line, word); });
}

// The views point into the text given to look, so a Seen must not outlive it. What goes into an
// Answer is copied to a string.
struct Seen {
    std::vector<std::string_view> lines;
    bool atPrompt = false;
    std::string_view refusal;
};

Seen look(std::string_view text) {
    Seen seen;
    seen.lines = linesOf(text);
    for (std::string_view line : seen.lines) {
        // The prompt is tested first, so a prompt line that happens to hold a refusal word is not
        // taken for a refusal.
        if (isPrompt(line))
            seen.atPrompt = true;
        else if (seen.refusal.empty() && isRefusal(line))
            seen.refusal = line;
    }
    return seen;
}

// The BBS's own words for a refusal: its error line, else all it said but the prompt.
std::string refusalText(const Seen& seen) {
    if (!seen.refusal.empty()) return std::string(seen.refusal);
    std::string words;
    for (std::string_view line : seen.lines) {
        if (isPrompt(line)) continue;
        if (!words.empty()) words += ' ';
        words += line;
    }
    return words.empty() ? "no answer but its prompt" : words;
}

// Passes on atPrompt so that the caller can tell whether the BBS already waits for a command.
Answer refused(const Seen& seen) { return {Reply::refused, refusalText(seen), seen.atPrompt}; }

bool anyLine(const Seen& seen, bool (*test)(std::string_view)) {
    return std::any_of(seen.lines.begin(), seen.lines.end(), test);
}

// "Bid: 101_N0BBS  Size: 234 bytes" gives "BID 101_N0BBS".
std::string acknowledgement(const Seen& seen) {
    for (std::string_view line : seen.lines) {
        if (!startsWith(line, "bid:") && !startsWith(line, "mid:")) continue;
        // Both prefixes are four characters long, so one cut serves for either; the ID then runs
        // to the next blank or to the end of the line.
        std::string_view rest = trimmed(line.substr(4));
        std::string kind = startsWith(line, "bid:") ? "BID " : "MID ";
        return kind + std::string(rest.substr(0, rest.find_first_of(" \t")));
    }
    return {};
}

// A question that decides the step, or the prompt or an error line that refuses it.
Answer questionOrRefusal(const Seen& seen, std::string_view question, Reply reply) {
    // The question is looked for in all lines before any refusal counts, so a stray "error" in the
    // text above it does not fail the step.
    for (std::string_view line : seen.lines)
        if (isQuestion(line, question)) return {reply, {}, false};
    if (!seen.refusal.empty() || seen.atPrompt) return refused(seen);
    return {};
}

Answer afterCall(const Seen& seen) {
    for (std::string_view line : seen.lines) {
        // A line such as "Password error: ..." also begins like the question and has a colon; the
        // word "error" tells them apart.
        if (isQuestion(line, "password") && !holds(line, "error"))
            return {Reply::passwordAsked, {}, false};
        // Being asked for the callsign again means that the one just sent was not accepted.
        if (isQuestion(line, "callsign") || holds(line, "disconnected")) return refused(seen);
    }
    if (seen.atPrompt) return {Reply::prompt, {}, true};
    return {};
}

// Only the password's own refusal counts here: the welcome text after "Logon Ok" is the
// sysop's and may say anything.
Answer afterPassword(const Seen& seen) {
    for (std::string_view line : seen.lines)
        if (holds(line, "password error") || holds(line, "disconnected") ||
            isQuestion(line, "password") || isQuestion(line, "callsign"))
            return {Reply::refused, std::string(line), seen.atPrompt};
    if (seen.atPrompt) return {Reply::prompt, {}, true};
    return {};
}

// Stored needs both the acknowledgement and the prompt. With the acknowledgement alone the step
// goes on waiting, and refusal words no longer count; without it, a refusal or a bare prompt means
// the message was refused.
Answer afterEnd(const Seen& seen) {
    const std::string ack = acknowledgement(seen);
    if (!ack.empty() && seen.atPrompt) return {Reply::stored, ack, true};
    if (ack.empty() && (!seen.refusal.empty() || seen.atPrompt)) return refused(seen);
    return {};
}

} // namespace

Answer classifyAnswer(Stage stage, std::string_view text) {
    const Seen seen = look(text);
    switch (stage) {
    case Stage::callQuestion:
        // Only the callsign question counts here, so neither a '>' nor a word like "error" in a
        // greeting decides the step.
        for (std::string_view line : seen.lines)
            if (isQuestion(line, "callsign")) return {Reply::callAsked, {}, false};
        return {};
    case Stage::afterCall: return afterCall(seen);
    case Stage::afterPassword: return afterPassword(seen);
    case Stage::afterSendLine: return questionOrRefusal(seen, "enter the title", Reply::titleAsked);
    case Stage::afterSubject: return questionOrRefusal(seen, "enter the text", Reply::textAsked);
    case Stage::afterEnd: return afterEnd(seen);
    case Stage::prompt: return seen.atPrompt ? Answer{Reply::prompt, {}, true} : Answer{};
    case Stage::afterLogout:
        return anyLine(seen, [](std::string_view l) { return holds(l, "bye"); })
                   ? Answer{Reply::bye, {}, false}
                   : Answer{};
    }
    return {};
}

Answer lastAnswer(Stage stage, std::string_view text) {
    if (stage != Stage::afterEnd) return {};
    // waitAnswer gets here only after classifyAnswer left the same text undecided. An
    // acknowledgement with a prompt would have been stored there, so atPrompt is false below.
    std::string ack = acknowledgement(look(text));
    if (ack.empty()) return {};
    return {Reply::stored, std::move(ack), false};
}

} // namespace pakpost::send
