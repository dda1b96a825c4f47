// Stopped from outside: TSTP gives the terminal back as the end of the program does
// (its modes, no mouse reporting, the cursor shown below the output) and then stops;
// CONT takes the terminal again and has the whole screen drawn anew. Both handlers use
// only async-signal-safe calls.
#include <signal.h>

#include <cerrno>

#include "platform/internal/terminal_internal.h"

namespace platform {
namespace {

struct sigaction savedStop, savedContinue;
bool stopHandled = false, continueHandled = false;

// STOP rather than TSTP again: the system drops a TSTP of default action in a process
// group that no shell of the session watches, and the program would run on without
// its terminal.
void onStop(int) {
    const int saved = errno;
    suspendTerminalSteps();
    raise(SIGSTOP);
    errno = saved;
}

void onContinue(int) {
    const int saved = errno;
    resumeTerminalSteps();
    errno = saved;
}

// A signal that the program was started with ignored stays ignored.
bool install(int signal, void (*handler)(int), struct sigaction& saved) {
    if (sigaction(signal, nullptr, &saved) != 0 || saved.sa_handler == SIG_IGN) return false;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGTSTP);
    sigaddset(&action.sa_mask, SIGCONT);
    return sigaction(signal, &action, nullptr) == 0;
}

} // namespace

void installStopSignals() {
    stopHandled = install(SIGTSTP, onStop, savedStop);
    continueHandled = install(SIGCONT, onContinue, savedContinue);
}

void restoreStopSignals() {
    if (stopHandled) sigaction(SIGTSTP, &savedStop, nullptr);
    if (continueHandled) sigaction(SIGCONT, &savedContinue, nullptr);
    stopHandled = continueHandled = false;
}

} // namespace platform
