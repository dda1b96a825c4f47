// The process room's state: everything start-up, the environment, EXEC, the exit chain
// and the clock keep between calls, in one record; a test makes a fresh one.
#pragma once

#include <signal.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "platform/process/exec.h"
#include "platform/process/exit.h"

namespace platform {

struct EnvironmentState {
    std::vector<std::string> entries;
    std::vector<std::string> params; // argv as the shell passed it
};

struct ClockState {
    bool fixed = false;
    std::time_t startMoment = 0;
    std::chrono::steady_clock::time_point startTick;
};

// The run time's interrupt vectors while a child has them.
struct VectorState {
    int given = 0; // nesting depth of giveVectorsBack
    sigset_t mask;
};

struct ProcessState {
    bool started = false; // platformStart has run
    EnvironmentState environment;
    ClockState clock;
    VectorState vectors;
    ChildReturn lastReturn;            // of the last child
    ExitProcedure exitChain = nullptr; // the head of the exit chain
};
// The one record of the room, made on first use (at start-up).
ProcessState& processState();

} // namespace platform
