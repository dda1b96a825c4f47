// Without a terminal the screen becomes a transcript: every row that leaves the screen
// is printed as a line, and at the end the rows that still hold text. A log of a batch
// run so reads, in order, as what a person at the screen would have seen.
#include <string>

#include "platform/screen_text.h"
#include "platform/internal/terminal.h"
#include "platform/internal/terminal_internal.h"
#include "platform/video.h"

namespace platform {
namespace {

bool transcribing = false;

const std::uint16_t* rowCells(int row) { return videoMemory() + row * screenColumns; }

void printRows(int count) {
    std::string text;
    for (int row = 0; row < count; ++row) {
        text += rowAsUtf8(rowCells(row));
        text += '\n';
    }
    writeToTerminal(text);
}

} // namespace

void startTranscript() { transcribing = true; }

void transcriptRowLeaving(int row) {
    if (!transcribing) return;
    std::string line = rowAsUtf8(rowCells(row));
    line += '\n';
    writeToTerminal(line);
}

void transcriptScreenClearing() {
    if (transcribing) printRows(rowsHoldingText(videoMemory(), videoRows()));
}

void finishTranscript() {
    transcriptScreenClearing();
    transcribing = false;
}

} // namespace platform
