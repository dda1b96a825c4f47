// How the keyboard, the mouse and the console's line input share the one input stream.
#pragma once

#include <optional>
#include <string>

#include "platform/key_decoder.h"

namespace platform {

// Reads and decodes input for up to waitMs milliseconds (-1: until something comes),
// stopping at the first key; mouse reports on the way go to the mouse driver.
void pumpInput(int waitMs);
// Keys are typed (a terminal or fed bytes), not lines of a file.
bool inputTakesKeys();
// Keys come from a person at a terminal (standard input is one, and nothing was fed),
// whether or not the terminal can draw.
bool keysFromTerminal();
// A line of a file or pipe on standard input, up to its line feed (a CR before it
// dropped), UTF-8 turned into CP437. Empty at the end of the input.
std::optional<std::string> readInputLine();

void mouseTakeReport(const MouseReport& report);

} // namespace platform
