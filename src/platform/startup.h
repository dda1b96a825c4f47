// Sets the platform layer up, in order: memory, drives, environment, clock, video,
// terminal and input (with the signal handlers), expanded memory.
#pragma once

namespace platform {

void platformStart(int argc, char** argv, char** envp);

} // namespace platform
