// The wait for a child: signals taken one at a time with sigtimedwait, so that none is
// lost between a look at the child and the wait, and none runs a handler while the
// program's memory image is swapped out.
#include "platform/internal/child_wait.h"

#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

timespec until(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
    if (left.count() < 0) left = {};
    return {time_t(left.count() / 1000000000), long(left.count() % 1000000000)};
}

// A child stopped at the terminal: the program stops too, as the shell's job, and on
// being continued gives the terminal back to the child and continues it.
void stopAlongside(pid_t child) {
    takeForegroundBack();
    raise(SIGSTOP); // as a TSTP would, also where no shell watches the program's group
    giveForegroundTo(child);
    kill(-child, SIGCONT);
}

} // namespace

void childSignals(sigset_t& set) {
    sigemptyset(&set);
    for (int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD})
        sigaddset(&set, s);
}

bool ownsTerminalForeground() {
    return isatty(STDIN_FILENO) == 1 && tcgetpgrp(STDIN_FILENO) == getpgrp();
}

// From the background the terminal sends TTOU for this; it is held back meanwhile.
void giveForegroundTo(pid_t group) {
    sigset_t ttou, before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &before);
    tcsetpgrp(STDIN_FILENO, group);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void takeForegroundBack() { giveForegroundTo(getpgrp()); }

ChildEnding waitForChild(pid_t child, bool atTerminal) {
    sigset_t wake;
    childSignals(wake);
    ChildEnding ending;
    bool killed = false;
    Clock::time_point deadline;
    for (;;) {
        const pid_t got = waitpid(child, &ending.status, WNOHANG | (atTerminal ? WUNTRACED : 0));
        if (got == child && WIFSTOPPED(ending.status)) {
            stopAlongside(child);
            continue;
        }
        if (got == child || (got < 0 && errno != EINTR)) return ending;
        const bool waiting = ending.stoppedFromOutside && !killed;
        timespec left = until(deadline);
        const int signal = sigtimedwait(&wake, nullptr, waiting ? &left : nullptr);
        if (signal == SIGINT || signal == SIGQUIT) {
            kill(-child, signal);
        } else if ((signal == SIGTERM || signal == SIGHUP) && !ending.stoppedFromOutside) {
            ending.stoppedFromOutside = true;
            kill(-child, SIGTERM);
            kill(-child, SIGCONT);
            deadline = Clock::now() + std::chrono::seconds(childGraceSeconds);
        } else if (signal < 0 && errno == EAGAIN && waiting) {
            killed = true;
            kill(-child, SIGKILL);
        }
    }
}

} // namespace platform
