// The settings of one upload job, and the start time of the run. Both live in the data
// segment for the whole run.
#pragma once

#include <cstdint>

#include "platform/bounded_string.h"

using Call = BoundedString<6>;

struct JobSettings {
    String255 sourceFile;
    Call toCall;
    Call homeBbs;
    Call ownCall;
    String255 outputFile;
    BoundedString<1> messageType;
    String255 subject;
    String255 defaultSubject;
    std::int32_t splitSize = 0;
    String255 encoderDir;
    String255 workDir;
    String255 configDir;
    bool batchRun = false;
    bool aborted = false;
};

// Placed in the data segment by initJobData at start-up.
void initJobData();
JobSettings& jobSettings();
std::int32_t& startTime();   // seconds since midnight at start-up
// The time of day now in whole seconds since midnight, as startTime is taken.
std::int32_t secondsSinceMidnight();

// Fixed names.
inline constexpr const char* configFileName = "PAKPOST.CFG";
inline constexpr const char* encoderName = "7PLUS.EXE";
inline constexpr const char* defaultOutputName = "PAKPOST.OUT";
inline constexpr const char* defaultHomeBbs = "NOCALL";
inline constexpr const char* programName = "PAKPOST";
inline constexpr const char* versionText = "v2.35";
inline constexpr const char* makerTag = "KOBALT SOFT";
