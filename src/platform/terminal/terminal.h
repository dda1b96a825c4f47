// The terminal that shows video memory and gives the keyboard: set up at start, given to
// a child and taken back, and given back for good at the end of the program. Without a
// terminal on standard output the screen goes to standard output as a transcript.
#pragma once

#include <cstdint>

namespace platform {

// Called by platformStart after initVideo: raw mode, mouse reporting, the signal
// handlers for INT, TERM, HUP and QUIT, and the first clear of the terminal.
void initTerminal();
// The final drawing (or the final transcript), then the terminal given back with the
// cursor below the output. Safe to call more than once.
void finishTerminal();
// For a child program: draws, shows the cursor at its place, turns mouse reporting off,
// restores the terminal's modes and the default signal dispositions.
void releaseTerminal();
// After the child: sets everything up again and redraws the whole screen.
void reclaimTerminal();

// What a fatal signal runs after the terminal has been given back, from the signal
// handler: the exit chain, which start-up hands in (nothing until then). It may only
// make calls that are safe in a signal handler.
void runOnFatalSignal(void (*procedure)());

// ---- inside the layer --------------------------------------------------------------
// A tty counts as a terminal only when TERM names one that can draw (set, and not
// "dumb"); otherwise the program behaves as it does with a file or a pipe.
bool inputIsTerminal();             // standard input is such a terminal
bool outputIsTerminal();            // standard output is such a terminal
// The size of the terminal on standard output; 0 where it is not known.
struct TerminalSize {
    int rows = 0, columns = 0;
};
TerminalSize terminalSize();
void ringBell();                    // one BEL to the terminal, after drawing
// The transcript without a terminal: rows about to leave the screen are printed.
void transcriptRowLeaving(int row);         // 0-based; a scroll takes it off the top
void transcriptScreenClearing();
// Drawing: the cells video memory holds are compared with what the terminal shows.
void drawScreen();
void drawScreenSometimes();

} // namespace platform
