// Program end. The exit chain runs newest first, as the run time's exit procedures did:
// at the end each procedure is taken off the head and called, and may put back the
// head it found when it was installed.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

using ExitProcedure = void (*)();
ExitProcedure& exitProc();     // the head of the chain

// Runs the chain to its end and leaves it empty; for ways out that end the process
// themselves (a signal handler). halt and runtimeError call it first.
void runExitChain();

// Runs the chain, draws the screen a last time, gives the terminal back and exits.
[[noreturn]] void halt(int exitCode);
// Runs the chain, writes "Runtime error N at PLACE" to the console and exits with N.
[[noreturn]] void runtimeError(std::uint16_t errorCode, std::string_view place);
// Ends at once with _exit: no chain, no drawing; without a terminal the transcript of
// the screen is written out first. Only while the terminal is given back.
[[noreturn]] void fatalExit(int exitCode);

} // namespace platform
