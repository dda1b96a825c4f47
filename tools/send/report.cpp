#include "report.h"

#include "platform/terminal/cp437.h"

namespace pakpost::send {
namespace {

std::string numberList(std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t n = from; n <= to; ++n)
        text += (n > from ? ", " : "") + std::to_string(n);
    return text;
}

} // namespace

std::string shown(std::string_view cp437) {
    std::string out;
    for (char c : cp437) {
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

std::vector<std::string> summaryLines(const std::vector<Outcome>& outcomes, std::size_t count) {
    std::size_t stored = 0;
    while (stored < outcomes.size() && outcomes[stored].stored)
        ++stored;
    if (stored == count) return {"All " + std::to_string(count) + " messages stored."};
    std::vector<std::string> lines;
    if (stored >= outcomes.size()) {
        lines.push_back("Stopped before message " + std::to_string(stored + 1) + " of " +
                        std::to_string(count) + ".");
        lines.push_back(stored == 0 ? "Stored: none." : "Stored: " + numberList(1, stored) + ".");
        lines.push_back("Not sent: " + numberList(stored + 1, count) + ".");
        return lines;
    }
    lines.push_back("Stopped at message " + std::to_string(stored + 1) + " of " +
                    std::to_string(count) + " (" + shown(outcomes[stored].subject) +
                    "): " + shown(outcomes[stored].words));
    lines.push_back(stored == 0 ? "Stored: none." : "Stored: " + numberList(1, stored) + ".");
    if (stored + 2 <= count) lines.push_back("Not sent: " + numberList(stored + 2, count) + ".");
    return lines;
}

} // namespace pakpost::send
