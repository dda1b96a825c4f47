// Sets the platform layer up, in order: the standard streams and the file-size signal,
// memory, drives, environment, clock, video, terminal and input (with the signal
// handlers), expanded memory.
#pragma once

namespace platform {

// Before anything else is opened: a standard stream that is closed (0, 1 or 2) is
// opened on /dev/null, so that no file of the program's own becomes one of them.
void openClosedStandardStreams();
// A write beyond the file-size limit fails (a disk-full write, run-time error 101)
// instead of killing the program; expanded memory that the limit refuses is none.
void ignoreFileSizeSignal();

void platformStart(int argc, char** argv, char** envp);

} // namespace platform
