// Sets the platform layer up, in order: memory, drives, environment, clock, video,
// terminal and input, expanded memory, signals.
#pragma once

namespace platform {

void platformStart(int argc, char** argv, char** envp);

} // namespace platform
