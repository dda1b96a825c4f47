/*
 * Builds the text a user reads during and after a visit, and prints nothing itself. Subjects and
 * the BBS's words pass through shown on their way into messageLine and summaryLines, while
 * `failure` goes in as given. summaryLines matches outcomes to message numbers by position, so
 * both lists must be in the order of sending.
 */
#include "report.h"

#include "platform/cp437.h"

namespace pakpost::send {
namespace {

// "3, 4, 7": the numbers from `first` on.
std::string numberList(const std::vector<std::size_t>& numbers, std::size_t first) {
    std::string text;
    for (std::size_t i = first; i < numbers.size(); ++i)
        text += (i > first ? ", " : "") + std::to_string(numbers[i]);
    return text;
}

std::string storedList(const std::vector<std::size_t>& numbers, std::size_t stored) {
    if (stored == 0) return "Stored: none.";
    return "Stored: " + numberList({numbers.begin(), numbers.begin() + long(stored)}, 0) + ".";
}

} // namespace

std::string shown(std::string_view cp437) {
    std::string out;
    for (char c : cp437) {
        // A byte from 128 up fails this test whether char is signed or not; the cast then gives
        // its code as 128 to 255.
        if (c >= 32 && c < 127)
            out += c;
        else
            platform::appendCp437AsUtf8(out, (unsigned char)c);
    }
    return out;
}

std::string progressText(std::size_t message, std::size_t count, std::size_t bytesSent,
                         std::size_t bytesTotal) {
    return "message " + std::to_string(message) + " of " + std::to_string(count) + ", " +
           std::to_string(bytesSent) + " of " + std::to_string(bytesTotal) + " bytes";
}

std::string messageLine(std::size_t number, std::size_t count, const Outcome& outcome) {
    return std::to_string(number) + "/" + std::to_string(count) + " " + shown(outcome.subject) +
           ": " + (outcome.stored ? "stored, " : "not stored: ") + shown(outcome.words);
}

std::string counted(std::size_t count, std::string_view thing) {
    return std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

std::vector<std::string> summaryLines(const std::vector<Outcome>& outcomes,
                                      const std::vector<std::size_t>& numbers, std::size_t count,
                                      std::string_view failure) {
    // Counts the stored messages at the front. The visit stopped at the first one after them, so
    // `stored` is also that message's index in `numbers`.
    std::size_t stored = 0;
    while (stored < outcomes.size() && outcomes[stored].stored)
        ++stored;
    const std::string lost(failure);
    std::vector<std::string> lines;
    // Three numbers, all stored, from a file of 5 give "3 messages stored; the BBS has the other 2
    // as well."
    if (stored == numbers.size()) {
        lines.push_back(stored == count
                            ? "All " + counted(count, "message") + " stored."
                            : counted(stored, "message") + " stored; the BBS has the other " +
                                  std::to_string(count - stored) + " as well.");
        if (!lost.empty()) lines.push_back("Then the connection was lost: " + lost + ".");
        return lines;
    }
    const std::string ofCount = std::to_string(numbers[stored]) + " of " + std::to_string(count);
    // With numbers 3, 4, 7 of 8, where 3 was stored and 4 refused, `stored` is 1 and `notSent`
    // ends at 2: stopped at message 4, "Stored: 3." and "Not sent: 7."
    std::size_t notSent = stored;
    // No outcome for the next message, as after a failed login, means it was not begun, so it
    // stays in the list of those not sent.
    if (stored >= outcomes.size()) {
        lines.push_back("Stopped before message " + ofCount + (lost.empty() ? "" : ": " + lost) +
                        ".");
    } else {
        lines.push_back("Stopped at message " + ofCount + " (" + shown(outcomes[stored].subject) +
                        "): " + shown(outcomes[stored].words));
        ++notSent;
    }
    lines.push_back(storedList(numbers, stored));
    if (notSent < numbers.size())
        lines.push_back("Not sent: " + numberList(numbers, notSent) + ".");
    return lines;
}

} // namespace pakpost::send
