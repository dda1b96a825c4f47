// Without a terminal the screen becomes a transcript: every row that leaves the screen
// is printed as a line, and at the end the rows that still hold text. A log of a batch
// run so reads, in order, as what a person at the screen would have seen. The lines are
// in the character set of the locale.
//
// A person who types at a terminal that does not show the screen (one that cannot draw,
// or standard output going elsewhere) has to see a question before answering it: before
// a line is read, the rows not yet shown, and those that changed since they were shown
// (an error line, "[OK]" beside a name, a value written back), are printed to that
// terminal, then the prompt; the answer's echo follows as it is typed. Where the terminal
// is standard output itself, a row so shown is not printed again when it leaves the
// screen, unless it changed; where it is not (output to a file or a pipe), the
// transcript on standard output stays whole and the terminal only gets the questions.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/glyphs.h"
#include "platform/internal/terminal.h"
#include "platform/internal/terminal_internal.h"
#include "platform/screen_text.h"
#include "platform/video.h"

namespace platform {
namespace {

// What one reader has been shown of the top rows of the screen.
struct View {
    int fd = -1;         // where its lines go; -1: nowhere
    int shownRows = 0;   // the top rows shown, each as shown[row] says
    std::string shown[maxScreenRows];

    void forget() { shownRows = 0; }
    // Row `row` left the screen: the rows below move up.
    void dropRow(int row) {
        if (row >= shownRows) return;
        std::move(shown + row + 1, shown + shownRows, shown + row);
        --shownRows;
    }
};

struct Transcript {
    bool on = false;
    View output; // standard output: the transcript itself
    View person; // a terminal that is not standard output, for the questions only
    int promptRow = -1;
};
Transcript transcript;

const std::uint16_t* rowCells(int row) { return videoMemory() + row * screenColumns; }

std::string rowText(int row) { return rowAsText(rowCells(row), localeGlyphs()); }

void print(const View& v, const std::string& text) {
    if (v.fd >= 0) writeToTerminal(v.fd, text.data(), text.size());
}

// The rows from the top down to `end` that the view has not been shown as they are now,
// but for `skip`, one line each.
void showChangedRows(View& v, int end, int skip = -1) {
    std::string text;
    for (int row = 0; row < end; ++row) {
        if (row == skip) continue;
        std::string line = rowText(row);
        if (row < v.shownRows && v.shown[row] == line) continue;
        text += line + '\n';
        if (row < v.shownRows) v.shown[row] = line;
    }
    print(v, text);
}

// The view the questions go to: standard output when it is the person's terminal.
View* promptView() {
    if (!transcript.on) return nullptr;
    if (isatty(STDOUT_FILENO) == 1) return &transcript.output;
    return transcript.person.fd >= 0 ? &transcript.person : nullptr;
}

int openPersonsTerminal() {
    if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) == 1) return -1;
    return open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

} // namespace

void startTranscript() {
    transcript.on = true;
    transcript.output.fd = STDOUT_FILENO;
    transcript.output.forget();
    transcript.person.fd = openPersonsTerminal();
    transcript.person.forget();
}

void transcriptRowLeaving(int row) {
    if (!transcript.on) return;
    View& out = transcript.output;
    std::string line = rowText(row);
    if (row >= out.shownRows || out.shown[row] != line) print(out, line + '\n');
    out.dropRow(row);
    transcript.person.dropRow(row);
}

void transcriptScreenClearing() {
    if (!transcript.on) return;
    showChangedRows(transcript.output, rowsHoldingText(videoMemory(), videoRows()));
    transcript.output.forget();
    transcript.person.forget();
}

// The prompt is the cursor's row up to the cursor, shown again when the same question
// is asked once more.
void transcriptShowPrompt() {
    View* v = promptView();
    if (!v) return;
    const VideoState& video = platform::video();
    int row = video.cursorRow;
    if (row >= video.rows) return;
    int end = std::max(rowsHoldingText(videoMemory(), video.rows), row);
    showChangedRows(*v, end, row);
    for (int r = v->shownRows; r < end; ++r)
        if (r != row) v->shown[r] = rowText(r);
    v->shownRows = std::max(v->shownRows, end);
    std::string prompt;
    const std::uint16_t* cells = rowCells(row);
    for (int c = 0; c < std::min(video.cursorColumn, screenColumns); ++c)
        appendGlyph(prompt, localeGlyphs(), std::uint8_t(cells[c] & 0xFF));
    print(*v, prompt);
    transcript.promptRow = row;
}

void transcriptEcho(std::string_view cp437) {
    View* v = promptView();
    if (!v) return;
    std::string text;
    for (char c : cp437) {
        if (c == '\b')
            text += "\b \b";
        else
            appendGlyph(text, localeGlyphs(), std::uint8_t(c));
    }
    print(*v, text);
}

// The answer is on the rows from the prompt's to the cursor's: they are shown as the
// person saw them typed.
void transcriptAnswerRead() {
    View* v = promptView();
    if (!v || transcript.promptRow < 0) return;
    print(*v, "\r\n");
    int last = std::min(video().cursorRow, videoRows() - 1);
    for (int row = std::min(transcript.promptRow, last); row <= last; ++row)
        v->shown[row] = rowText(row);
    v->shownRows = std::max(v->shownRows, last + 1);
    transcript.promptRow = -1;
}

void finishTranscript() {
    transcriptScreenClearing();
    transcript.on = false;
    if (transcript.person.fd >= 0) close(transcript.person.fd);
    transcript.person.fd = -1;
}

} // namespace platform
