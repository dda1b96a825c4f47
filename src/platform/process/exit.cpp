// Program end: the exit chain, halt, the run-time error stop and the fatal exits.
#include "platform/process/exit.h"
#include "platform/process/internal/process_state.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/terminal/console.h"
#include "platform/terminal/terminal.h"

namespace platform {

ExitProcedure& exitProc() { return processState().exitChain; }

// As the run time did it: each procedure is taken off the head before it is called,
// so one that puts back the head it found lets the older ones run after it.
void runExitChain() {
    ExitProcedure& head = exitProc();
    while (head) {
        ExitProcedure p = head;
        head = nullptr;
        p();
    }
}

void halt(int exitCode) {
    runExitChain();
    finishTerminal();
    std::exit(exitCode);
}

void runtimeError(std::uint16_t errorCode, std::string_view place) {
    runExitChain();
    setTextAttr(startupAttribute());
    // On a line of its own, also after a row without a line end (the merging row).
    if (whereX() != 1) writeLine();
    writeLine("Runtime error " + std::to_string(errorCode) + " at " + std::string(place));
    finishTerminal();
    std::exit(errorCode);
}

// The screen is all the report there is: without a terminal its rows still go out.
void fatalExit(int exitCode) {
    finishTerminal();
    _exit(exitCode);
}

} // namespace platform
