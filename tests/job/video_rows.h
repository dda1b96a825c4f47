// Reads the text of the console's rows back out of video memory.
#pragma once

#include <cstdio>
#include <string>

#include "platform/terminal/video.h"

inline std::string videoRow(int row) {
    const std::uint16_t* cells = platform::videoMemory() + (row - 1) * platform::screenColumns;
    std::string text;
    for (int column = 0; column < platform::screenColumns; ++column)
        text += char(cells[column] & 0xFF);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

inline std::string videoText() {
    std::string text;
    for (int row = 1; row <= platform::videoRows(); ++row)
        text += videoRow(row) + "\n";
    return text;
}

// An exit procedure for death tests: the screen goes to standard error at the end of the
// child, where the test matches it.
inline void screenToStandardError() { std::fputs(videoText().c_str(), stderr); }
