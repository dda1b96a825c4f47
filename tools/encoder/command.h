#pragma once

#include "options.h"

namespace pakpost::encoder {

// Picks what the command line asks for (encode, decode, correct, join, extract) and runs it;
// returns the exit status.
int runCommand(const Options& options);

// The text of 7plus --help.
void printUsage();

// 7plus A.err [B.err ...] -j
int runJoin(const Options& options);

// 7plus LOG -x [TEXT]
int runExtract(const Options& options);

} // namespace pakpost::encoder
