// Running the 7PLUS encoder on the source file, in the work directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// encoderDir + "\7PLUS.EXE " + sourceFile + " -y -t /EX -sb " + splitSize, whole: its
// paths fit their fields, and a cut command would name another file.
std::string encoderCommand(std::string_view encoderDir, std::string_view sourceFile,
                           std::int32_t splitSize);
// What the command processor is given: "/C " + command + " > NUL".
std::string commandTail(std::string_view command);

// Returns only when the encoder ran with status 0; the start directory is current again.
void runEncoder();
