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
// An environment entry "NAME=value" of the given upper-case name, compared as DOS does.
bool entryNamed(std::string_view entry, std::string_view upperName);

} // namespace platform
