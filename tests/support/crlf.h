// LF line ends made CR LF, as the program's files have them.
#pragma once

#include <string>

inline std::string withCrLf(const std::string& lfText) {
    std::string out;
    for (char c : lfText) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}
