// How the terminal's pieces reach one another inside the layer.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes all the bytes to standard output, going on after interruptions. Safe in a
// signal handler.
void writeToTerminal(const char* bytes, std::size_t count);
void writeToTerminal(int fd, const char* bytes, std::size_t count); // the same, to fd
inline void writeToTerminal(std::string_view s) { writeToTerminal(s.data(), s.size()); }

// Drawing onto the terminal: started with a clear (or a full redraw after a child),
// stopped while the terminal is given back.
void startDrawing();
void stopDrawing();
// What puts the terminal back as the user had it (see leaveSequence).
std::string drawingLeaveSequence(bool belowOutput);
// Noted by the drawing after every change, for the signal handler to write.
void setLeaveSequence(const std::string& bytes);
// The size of the terminal changed: taken anew at the next drawing.
void noteTerminalResized();
// When the terminal was smaller than the screen: a line that says so, with the size
// needed; empty otherwise. Written once, when the terminal is given back at the end.
std::string smallTerminalNotice();

void startTranscript();
void finishTranscript();   // the rows that hold text, once at the end
// For a person typing at a terminal that does not show the screen: before a line is
// read, the rows not yet shown (or changed since) and the prompt on the cursor's row, so
// that the question is seen; the echo of what is typed ("\b" takes one back); and the end
// of the answer.
void transcriptShowPrompt();
void transcriptEcho(std::string_view cp437);
void transcriptAnswerRead();

// Stopped from outside (terminal_stop.cpp): the handlers of TSTP and CONT, installed
// and restored with the others; and the set-up steps undone without being forgotten,
// then done again with a whole new drawing. Safe in a signal handler.
void installStopSignals();
void restoreStopSignals();
void suspendTerminalSteps();
void resumeTerminalSteps();

// The mouse driver is there when mouse reporting can be had.
void setMousePresent(bool present);
// Mouse reporting on while the program reads the mouse, off otherwise; kept across a
// child's run.
void setMouseReporting(bool on);

} // namespace platform
