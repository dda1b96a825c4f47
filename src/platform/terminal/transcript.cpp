// Without a terminal the screen becomes a transcript: every row that leaves the screen
// is printed as a line, and at the end the rows that still hold text. A log of a batch
// run so reads, in order, as what a person at the screen would have seen. The lines are
// in the character set of the locale.
//
// A person at a terminal that cannot draw has to see a question before answering it: the
// rows down to the prompt are printed before the line is read, and are then not printed
// again when they leave the screen.
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/terminal/glyphs.h"
#include "platform/terminal/internal/terminal_internal.h"
#include "platform/terminal/internal/terminal_state.h"
#include "platform/terminal/screen_text.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"

namespace platform {
namespace {

Transcript& transcript = terminalRoom().transcript;

const std::uint16_t* rowCells(int row) { return videoMemory() + row * screenColumns; }

std::string rowLine(int row) { return rowAsText(rowCells(row), localeGlyphs()) + '\n'; }

void printRowsFrom(int first, int count) {
    std::string text;
    for (int row = first; row < count; ++row)
        text += rowLine(row);
    writeToTerminal(text);
}

} // namespace

void startTranscript() { transcript = Transcript{true, 0}; }

void transcriptRowLeaving(int row) {
    if (!transcript.on) return;
    if (row < transcript.printedRows) {
        --transcript.printedRows;
        return;
    }
    writeToTerminal(rowLine(row));
}

void transcriptScreenClearing() {
    if (!transcript.on) return;
    printRowsFrom(transcript.printedRows, rowsHoldingText(videoMemory(), videoRows()));
    transcript.printedRows = 0;
}

// The prompt is the cursor's row up to the cursor; the person's answer and its line end
// come from the terminal's own echo.
void transcriptShowPrompt() {
    if (!transcript.on || isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) return;
    const VideoState& v = video();
    if (v.cursorRow >= v.rows) return;
    printRowsFrom(transcript.printedRows, v.cursorRow);
    std::string prompt;
    const std::uint16_t* cells = rowCells(v.cursorRow);
    for (int c = 0; c < std::min(v.cursorColumn, screenColumns); ++c)
        appendGlyph(prompt, localeGlyphs(), std::uint8_t(cells[c] & 0xFF));
    writeToTerminal(prompt);
    transcript.printedRows = std::max(transcript.printedRows, v.cursorRow + 1);
}

void finishTranscript() {
    transcriptScreenClearing();
    transcript.on = false;
}

} // namespace platform
