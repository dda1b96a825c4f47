// Entering the work directory and going back to the start directory, as the encoder run
// and the upload file step do.
#pragma once

#include <string>
#include <string_view>

// The current directory of the current drive, with its drive letter; a failure to read
// it is a run-time error stop.
std::string startDirectory(std::string_view place);

// Makes `directory` (drive included) current. When it cannot be entered, writes the
// report line "■ " + warning and leaves the current directory as it is.
bool enterDirectory(std::string_view directory, std::string_view warning);

// Makes the start directory current again; a failure is a run-time error stop.
void returnToDirectory(std::string_view directory, std::string_view place);
