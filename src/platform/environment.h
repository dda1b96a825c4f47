// The program's environment and parameters, as MS-DOS gave them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Called by platformStart; a later call starts afresh from the arguments given. When
// the host has no COMSPEC the layer supplies the path of our own command processor;
// an empty COMSPEC stays empty.
void initEnvironment(int argc, char** argv, char** envp);
// The entries "NAME=value" in order.
const std::vector<std::string>& environmentEntries();
int paramCount();                 // parameters after the program name
std::string paramStr(int index);  // 1-based; 0 gives the program path; out of range gives ""
// The drive that shows the directory of our command processor (pakpost-command), as
// DOS emulators show theirs: Z:, or the next free letter below it when PAKPOST_DRIVES
// gives Z: a directory of its own; 0 when no letter is left.
char commandProcessorDrive();
// DOS path of our command processor: "Z:\pakpost-command" on its drive, its full path
// on C: when it has no drive.
std::string defaultCommandProcessor();
// Whether a DOS program path names our command processor itself (the same host file),
// which takes its whole command line from CMDLINE.
bool isOwnCommandProcessor(std::string_view programPath);

} // namespace platform
