#pragma once

#include "options.hpp"

namespace pakpost::encoder {

// Exit statuses of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitNotFound = 2;

// Encodes options.file into part files in the current directory; returns the exit status.
int run_encoder(const Options &options);

} // namespace pakpost::encoder
