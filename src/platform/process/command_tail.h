// A DOS command tail: what a program's start-up code makes of it, and the whole line
// that a tail of 126 characters may have cut. Pure, so that our command processor takes
// a tail apart exactly as EXEC does without linking EXEC itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr const char* commandLineVariable = "CMDLINE";
inline constexpr std::size_t commandTailLimit = 126;
// Whether the tail is the line cut at commandTailLimit characters.
bool tailCutsLine(std::string_view commandTail, std::string_view commandLine);

// The words of a command tail, split at blanks and tabs with no quoting, as a DOS
// program's start-up code split them.
std::vector<std::string> splitCommandTail(std::string_view tail);

} // namespace platform
