// Setting the terminal up and giving it back. Every step of the set-up pushes the step
// that undoes it; giving the terminal back runs them newest first. The undo steps use
// only async-signal-safe calls, so the signal handler can run the same list.
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/internal/terminal.h"
#include "platform/internal/terminal_internal.h"

namespace platform {
namespace {

using UndoStep = void (*)();
UndoStep undoSteps[8];
volatile std::sig_atomic_t undoCount = 0;

void pushUndo(UndoStep step) {
    undoSteps[undoCount] = step;
    undoCount = undoCount + 1;
}

void undoAll() {
    while (undoCount > 0) {
        undoCount = undoCount - 1;
        undoSteps[undoCount]();
    }
}

// ---- raw mode ------------------------------------------------------------------------
termios savedModes, rawModes;

void restoreModes() { tcsetattr(STDIN_FILENO, TCSADRAIN, &savedModes); }

// Keys come one at a time without echo. ISIG stays, so Ctrl-C still interrupts; Ctrl-Z
// does not suspend, because a stopped program would leave the shell a raw terminal.
void enterRawMode() {
    if (tcgetattr(STDIN_FILENO, &savedModes) != 0) return;
    termios raw = savedModes;
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO | IEXTEN);
    raw.c_iflag &= ~tcflag_t(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    rawModes = raw;
    if (tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) == 0) pushUndo(restoreModes);
}

// ---- mouse reporting -----------------------------------------------------------------
// Any-motion tracking, because the mouse is a pointing stick whose movement counts, in
// SGR form, which has no limit on the column.
void mouseReportingOff() { writeToTerminal("\x1b[?1006l\x1b[?1003l\x1b[?1000l"); }

bool mouseWanted() {
    if (!inputIsTerminal() || !outputIsTerminal()) return false;
    const char* setting = std::getenv("PAKPOST_MOUSE");
    return !(setting && std::strcmp(setting, "0") == 0);
}

void mouseReportingOn() { writeToTerminal("\x1b[?1000h\x1b[?1003h\x1b[?1006h"); }

bool mouseReporting = false; // the program reads the mouse now

// ---- leaving the screen --------------------------------------------------------------
// Two buffers, so that the handler never sees one half written.
struct LeaveBuffer {
    char bytes[128];
    std::size_t length;
};
LeaveBuffer leaveBuffers[2];
volatile std::sig_atomic_t leaveCurrent = 0;

void leaveScreen() {
    const LeaveBuffer& b = leaveBuffers[leaveCurrent];
    writeToTerminal(b.bytes, b.length);
}

// ---- signals -------------------------------------------------------------------------
constexpr int fatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int signalCount = sizeof fatalSignals / sizeof fatalSignals[0];
struct sigaction savedActions[signalCount + 1];
bool handled[signalCount + 1];

void onFatalSignal(int signal) {
    undoAll();
    if (runExitChainForSignal) runExitChainForSignal();
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigaction(signal, &standard, nullptr);
    raise(signal);   // delivered, with its default action, when the handler returns
}

void onResize(int) { noteTerminalResized(); }

void restoreSignals() {
    for (int i = 0; i <= signalCount; ++i)
        if (handled[i]) sigaction(i < signalCount ? fatalSignals[i] : SIGWINCH, &savedActions[i], nullptr);
    restoreStopSignals();
}

// A signal that the program was started with ignored stays ignored.
void installSignals() {
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    for (int s : fatalSignals) sigaddset(&action.sa_mask, s);
    for (int i = 0; i < signalCount; ++i) {
        sigaction(fatalSignals[i], nullptr, &savedActions[i]);
        handled[i] = savedActions[i].sa_handler != SIG_IGN;
        if (handled[i]) sigaction(fatalSignals[i], &action, nullptr);
    }
    struct sigaction resize {};
    resize.sa_handler = onResize;
    resize.sa_flags = SA_RESTART;
    handled[signalCount] = sigaction(SIGWINCH, &resize, &savedActions[signalCount]) == 0;
    installStopSignals();
    pushUndo(restoreSignals);
}

// ---- the whole set-up ----------------------------------------------------------------
enum class TerminalState { unused, active, released, finished };
TerminalState state = TerminalState::unused;
bool drawingOn = false;
bool mouseAvailable = false;

void setUp() {
    installSignals();
    // Keys are read one at a time from any terminal, one that cannot draw too: the
    // layer echoes them itself, and cursor keys never show as ^[[B.
    if (isatty(STDIN_FILENO) == 1) enterRawMode();
    drawingOn = outputIsTerminal();
    if (drawingOn) {
        pushUndo(leaveScreen);
        startDrawing();
    }
    mouseAvailable = mouseWanted();
    if (mouseAvailable) {
        pushUndo(mouseReportingOff);
        if (mouseReporting) mouseReportingOn();
    }
    setMousePresent(mouseAvailable);
    state = TerminalState::active;
}

// Runs the undo steps with the fatal signals held back, so a handler cannot run them twice.
void giveBack(bool belowOutput) {
    sigset_t fatal, before;
    sigemptyset(&fatal);
    for (int s : fatalSignals) sigaddset(&fatal, s);
    sigprocmask(SIG_BLOCK, &fatal, &before);
    if (drawingOn) {
        drawScreen();
        setLeaveSequence(drawingLeaveSequence(belowOutput));
        stopDrawing();
    }
    undoAll();
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

} // namespace

// Every step of the set-up but the signal handlers, undone and then done again.
void suspendTerminalSteps() {
    for (int i = undoCount - 1; i >= 0; --i)
        if (undoSteps[i] != restoreSignals) undoSteps[i]();
}

void resumeTerminalSteps() {
    for (int i = 0; i < undoCount; ++i) {
        if (undoSteps[i] == restoreModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &rawModes);
        if (undoSteps[i] == mouseReportingOff && mouseReporting) mouseReportingOn();
        if (undoSteps[i] == leaveScreen) noteTerminalResized();
    }
}

void setLeaveSequence(const std::string& bytes) {
    int next = 1 - leaveCurrent;
    LeaveBuffer& b = leaveBuffers[next];
    b.length = std::min(bytes.size(), sizeof b.bytes);
    std::memcpy(b.bytes, bytes.data(), b.length);
    leaveCurrent = next;
}

namespace {

bool termCanDraw() {
    const char* term = std::getenv("TERM");
    return term && *term && std::strcmp(term, "dumb") != 0;
}

} // namespace

bool inputIsTerminal() { return isatty(STDIN_FILENO) == 1 && termCanDraw(); }
bool outputIsTerminal() { return isatty(STDOUT_FILENO) == 1 && termCanDraw(); }

bool screenIsShown() { return isatty(STDIN_FILENO) != 1 || outputIsTerminal(); }

TerminalSize terminalSize() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0) return {};
    return {ws.ws_row, ws.ws_col};
}

// The terminal is given back however the program ends; at exit as well, for an end
// that does not pass through halt.
void initTerminal() {
    if (state != TerminalState::unused) return;
    if (!outputIsTerminal()) startTranscript();
    setUp();
    std::atexit(finishTerminal);
}

void finishTerminal() {
    if (state == TerminalState::unused || state == TerminalState::finished) return;
    if (state == TerminalState::active) {
        giveBack(true);
        if (drawingOn) writeToTerminal(smallTerminalNotice());
    }
    finishTranscript();
    state = TerminalState::finished;
}

void setMouseReporting(bool on) {
    if (on == mouseReporting) return;
    mouseReporting = on;
    if (state != TerminalState::active || !mouseAvailable) return;
    if (on)
        mouseReportingOn();
    else
        mouseReportingOff();
}

void releaseTerminal() {
    if (state != TerminalState::active) return;
    giveBack(false);
    state = TerminalState::released;
}

void reclaimTerminal() {
    if (state != TerminalState::released) return;
    setUp();
}

} // namespace platform
