// Report lines and the error stops of the job.
#pragma once

#include <cstdint>
#include <string_view>

// "■ " followed by the text, then a line end, at the cursor in the colours in force.
void reportLine(std::string_view text);
// Writes the message (its "■ " included) in blinking yellow on red, sounds the error
// tones and ends the program with exit code 1.
[[noreturn]] void raiseError(std::string_view message);
// The same, with a line after the message in the usual colours that says what to do.
[[noreturn]] void raiseErrorWithHint(std::string_view message, std::string_view hint);
[[noreturn]] void raiseDosError(std::uint16_t dosErrorCode);
std::string_view dosErrorWords(std::uint16_t dosErrorCode);
// The run-time error stop for a failed file or directory operation.
[[noreturn]] void runtimeStop(std::uint16_t errorCode, std::string_view place);
