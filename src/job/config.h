// The built-in defaults of the job settings and the configuration file PAKPOST.CFG.
#pragma once

#include <cstdint>

struct JobSettings;

inline constexpr std::int32_t minSplitSize = 500;
inline constexpr std::int32_t maxSplitSize = 36000;
inline constexpr std::int32_t defaultSplitSize = 5000;

// 500 to 36000, whether the size comes from the file, the command line or a prompt.
constexpr bool validSplitSize(std::int32_t size) {
    return size >= minSplitSize && size <= maxSplitSize;
}

// configDir from the environment variable PAKPOST, in upper case; warns when it is unset.
void findConfigDirectory(JobSettings& settings);
// The built-in defaults; clears batchRun and aborted.
void loadDefaults(JobSettings& settings);
// Reads and checks PAKPOST.CFG from configDir, or else from the current directory.
// Returns only when a file was found and every checked line was valid.
void readConfigFile(JobSettings& settings);
