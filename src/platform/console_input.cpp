// The console's line input: the characters typed up to Enter, echoed at the cursor in
// the text attribute, Backspace taking back the last one.
#include <string>

#include "platform/console.h"
#include "platform/internal/input_internal.h"
#include "platform/internal/terminal.h"
#include "platform/internal/terminal_internal.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace platform {
namespace {

// The longest line that can be typed, as the program's strings hold it.
constexpr std::size_t longestTypedLine = 255;

// A character that ended a row wrapped the cursor to the start of the next one: Backspace
// takes it back from the end of the row above.
void eraseLast(std::string& typed) {
    typed.pop_back();
    if (whereX() > 1) {
        write("\b \b");
        return;
    }
    int row = whereY() - 1;
    gotoXY(screenColumns, row);
    write(" ");
    gotoXY(screenColumns, row);
}

bool isControl(std::uint8_t c) { return c < 32 || c == 127; }

// The echo wraps into the next row, as a long name needs; Backspace takes back across it.
void typeCharacter(std::string& typed, std::uint8_t c) {
    if (c == 8) {
        if (!typed.empty()) eraseLast(typed);
        return;
    }
    if (isControl(c) || typed.size() >= longestTypedLine) return;
    typed += char(c);
    write(std::string_view(reinterpret_cast<const char*>(&c), 1));
}

// On a terminal that does not show the screen, the question is printed first and the
// echo goes to the terminal as well.
std::optional<std::string> readTypedLine() {
    bool toPerson = keysFromTerminal();
    if (toPerson) transcriptShowPrompt();
    std::string typed;
    for (;;) {
        std::uint8_t key = readKey();
        if (key == 27 && inputEnded()) return std::nullopt;
        if (key == 0) { // an extended key is no part of a line
            readKey();
            continue;
        }
        if (key == 13) {
            if (toPerson) transcriptAnswerRead();
            return typed;
        }
        std::size_t before = typed.size();
        typeCharacter(typed, key);
        if (!toPerson || typed.size() == before) continue;
        transcriptEcho(typed.size() > before ? typed.substr(before) : std::string("\b"));
    }
}

// A line of a file or pipe, taken as if typed: a control character is no part of it,
// a backspace takes back the character before it. All of it counts, however long;
// what the echo holds is shown.
std::optional<std::string> readFileLine() {
    drawScreen();
    std::optional<std::string> line = readInputLine();
    if (!line) return std::nullopt;
    std::string echo, kept;
    for (char c : *line) {
        const auto byte = std::uint8_t(c);
        typeCharacter(echo, byte);
        if (byte == 8 && !kept.empty()) kept.pop_back();
        if (!isControl(byte)) kept += c;
    }
    return kept;
}

} // namespace

std::optional<std::string> readLine(std::size_t maxLength) {
    std::optional<std::string> line = inputTakesKeys() ? readTypedLine() : readFileLine();
    if (!line) return std::nullopt;
    writeLine();
    if (line->size() > maxLength) line->resize(maxLength);
    return line;
}

} // namespace platform
