// FileSelector: the full-screen directory browser that returns one chosen file name.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/bounded_string.h"

// Result codes.
enum : std::uint16_t {
    selectorChosen = 0,       // a name was chosen; it is the result
    selectorEscaped = 1,      // Esc or the right button; the result is empty
    selectorNoMemory = 2,     // no room for the screen copy, or memory ran short on the first read
    selectorNoFiles = 3,      // the directory had no entries and the file-name box was left empty
    selectorTooDeep = 4,      // the current directory's path does not fit the selector's strings
    selectorNoDirectory = 99, // the current directory could not be read
};

// Shows the mask's directory in a box, lets the user choose, and puts screen and cursor
// back. The name is meaningful only with selectorChosen.
String80 FileSelector(std::string_view mask, std::uint16_t& code);
