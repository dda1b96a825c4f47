#pragma once

#include "exit_status.h"
#include "options.h"

namespace pakpost::encoder {

// Encodes options.file into part files in the current directory; returns the exit status.
int runEncoder(const Options& options);

} // namespace pakpost::encoder
