// The two questions a Linux user asks any program first, answered before the screen is
// set up: --help (-h) and --version (-V), on standard output as plain text.
#pragma once

#include <optional>

// The exit code when the first parameter is one of the two switches; nothing otherwise.
std::optional<int> answerUsageSwitch(int argc, char** argv);
