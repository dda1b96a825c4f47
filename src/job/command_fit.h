// Whether the command processor can be handed the encoder's command as it stands. EXEC
// takes a program path of 63 characters and a command tail of 126; our own command
// processor also takes the whole line from CMDLINE, any other would run a cut one.
#pragma once

#include <cstddef>
#include <string_view>

enum class CommandFit { fits, pathTooLong, tailTooLong };

// The rule on the lengths alone.
CommandFit commandFit(std::size_t comspecLength, std::size_t tailLength, bool ownProcessor);
// Stops the run, before anything is started, when the command would not reach the
// command processor whole. An empty COMSPEC is left to EXEC, which reports it.
void checkCommandFits(std::string_view comspec, std::string_view tail);
