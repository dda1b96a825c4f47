#pragma once

#include "options.h"

namespace pakpost::encoder {

// Exit statuses of the program.
inline constexpr int exitOk = 0;
inline constexpr int exitFailed = 1;
inline constexpr int exitNotFound = 2;
inline constexpr int exitTooManyParts = 8;
inline constexpr int exitEmptyFile = 20;

// Encodes options.file into part files in the current directory; returns the exit status.
int runEncoder(const Options& options);

} // namespace pakpost::encoder
