// Running a child program, as DOS EXEC did.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/process/command_tail.h"

namespace platform {

// Resolves the DOS program path, splits the tail at blanks and tabs into argv and runs
// the child with posix_spawn in the current directory, waiting for it. The child gets
// the program's environment and, in PAKPOST_PLACES, the places the file view has shown,
// so that the DOS paths in its tail lead where they lead here. 0 when the child
// was loaded and ran; otherwise 2 not found, 5 not executable, 8 no memory, 11 bad format.
std::uint16_t execProgram(std::string_view programPath, std::string_view commandTail);
// As above, for a tail that may be the start of a longer line: when the tail is the
// line cut at the 126 characters a tail holds, the child's environment holds the whole
// line in CMDLINE. Any CMDLINE of the program's own never reaches the child.
std::uint16_t execProgram(std::string_view programPath, std::string_view commandTail,
                          std::string_view commandLine);
int childExitCode();   // the exit code of the last child, as DOS function 4Dh gave it

// How the last child ended, as DOS function 4Dh told it beside the code: normally, with
// its exit code, or cut off (by Ctrl-C on DOS; here by any signal), with the signal's
// number as the code.
enum class ChildEnd : std::uint8_t { normal = 0, interrupted = 1 };
struct ChildReturn {
    ChildEnd end = ChildEnd::normal;
    int code = 0;
};
ChildReturn childReturn();

// The run time's interrupt vectors: giving them back hands the terminal over in its
// normal mode with the default signal dispositions; taking them again sets the terminal
// up once more and redraws the whole screen. Nested calls count.
void giveVectorsBack();
void takeVectorsAgain();

} // namespace platform
