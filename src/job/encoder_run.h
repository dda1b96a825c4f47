// Running the 7PLUS encoder on the source file, in the work directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "job/settings.h"
#include "platform/file_facts.h"

// The swap file, made in the work directory while the encoder runs.
inline constexpr std::string_view swapFileName = "12345678.SWP";

// encoderDir + "\7PLUS.EXE " + sourceFile + " -y -t /EX -sb " + splitSize, whole: its
// paths fit their fields, and a cut command would name another file.
std::string encoderCommand(std::string_view encoderDir, std::string_view sourceFile,
                           std::int32_t splitSize);
// What the command processor is given: "/C " + command + " > NUL".
std::string commandTail(std::string_view command);

// How the encoder's run went, for the driver to act on.
struct EncoderRun {
    platform::FileStamp started; // taken just before the encoder was started
    bool interrupted = false;    // the encoder was cut off by a signal (Ctrl-C)
};

// Returns when the encoder ran to its end with exit code 0, or was cut off; the start
// directory is current again. A swap error or another exit code stops the run.
EncoderRun runEncoder(const JobSettings& settings);
