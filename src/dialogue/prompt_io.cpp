/*
 * Gives the prompts their colours, painted fields and line input, and repairs the screen after an
 * answer. A prompt paints its field, reads into it, tests for an abort, then may write the
 * accepted value over the echo.
 */
#include "dialogue/prompt_io.h"

#include <string>

#include "job/text_utils.h"
#include "platform/console.h"

void labelColours() {
    platform::textColor(7);
    platform::textBackground(0);
}

void fieldColours() {
    platform::textColor(11);
    platform::textBackground(1);
}

int paintField(int width) {
    fieldColours();
    int row = platform::whereY();
    platform::gotoXY(1, row);
    platform::write(blanks(width));
    platform::gotoXY(1, row);
    return row;
}

std::optional<std::string> readAnswer(std::size_t maxLength) {
    return platform::readLine(maxLength);
}

// The empty case is tested first, so an ended input is never dereferenced.
bool isAbort(const std::optional<std::string>& answer) { return !answer || *answer == "!"; }

void abortPrompts(JobSettings& settings) { settings.aborted = true; }

void writeBackAt(int column, int row, std::string_view text) {
    int x = platform::whereX(), y = platform::whereY();
    platform::gotoXY(column, row);
    platform::write(text);
    platform::gotoXY(x, y);
}

void writeOverEcho(int column, int row, std::string_view value, std::string_view typed) {
    std::string shown(value);
    // Typing 8 characters for a 6-character value adds 2 blanks.
    if (typed.size() > shown.size()) shown.append(typed.size() - shown.size(), ' ');
    writeBackAt(column, row, shown);
}
