// The program's environment and parameters, as MS-DOS gave them.
#pragma once

#include <string>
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
// Host directory of our helper programs: beside the program, else ../libexec/pakpost.
std::string helperDirectory();
// DOS path of our command processor (pakpost-command) in the helper directory.
std::string defaultCommandProcessor();

} // namespace platform
