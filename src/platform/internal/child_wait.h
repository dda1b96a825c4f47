// Waiting for a child program in a process group of its own: what reaches the program
// meanwhile is passed on to the child's group, and a stop from outside ends it.
#pragma once

#include <sys/types.h>

namespace platform {

// How long a child may take to end after TERM before it is killed.
inline constexpr int childGraceSeconds = 5;

// The signals held back while a child runs, to be taken by waitForChild: INT, QUIT,
// TERM, HUP and CHLD.
void childSignals(sigset_t& set);

// Whether the program owns the terminal's foreground, so that a child it starts is to
// own it instead while it runs.
bool ownsTerminalForeground();
// The child's group takes the terminal's foreground, or the program takes it back.
void giveForegroundTo(pid_t group);
void takeForegroundBack();

struct ChildEnding {
    int status = 0;                  // as waitpid gives it
    bool stoppedFromOutside = false; // TERM or HUP came: the child's group was ended
};

// Waits for the child, the leader of its own process group, with childSignals held
// back. INT and QUIT are passed on to its group; TERM or HUP send the group TERM, and
// KILL after childGraceSeconds. A child stopped at the terminal (Ctrl-Z) stops the
// program as well, which gives it the terminal and wakes it when it is continued.
ChildEnding waitForChild(pid_t child, bool atTerminal);

} // namespace platform
