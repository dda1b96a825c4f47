// The command line that pakpost-command is given after /C: its words, and the one
// redirection of standard output that it may carry.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CommandLine {
    std::vector<std::string> words; // the program and its arguments
    std::string output;             // where standard output goes; empty: nowhere else
    bool append = false;            // ">>" rather than ">"
    bool valid = true;              // false when a ">" names no file
};

// The command tail as the caller wrote it. A DOS tail holds 126 characters; a caller
// with more puts the whole line in CMDLINE. It counts only when the words given are
// exactly the words of its first 126 characters (the last perhaps cut in two);
// otherwise, or without it, the tail is the words given joined by blanks.
std::string wholeCommandTail(const std::vector<std::string>& given, const char* cmdline);
// What follows the switch /C (or /c) that a tail must begin with; nothing without it.
std::optional<std::string> afterSwitch(std::string_view tail);

// Splits at blanks and tabs; "> FILE", ">> FILE", ">FILE" and ">>FILE" (also inside a
// word, "prog>NUL") take the file out of the words. The last redirection counts.
CommandLine parseCommandLine(std::string_view text);

// NUL, whatever directory or extension it is given, is the device.
bool namesNulDevice(std::string_view name);

// The host form of an argument: one holding '\' or beginning with a drive letter and a
// colon names a DOS path and becomes the host path of what it names (or of where a new
// file by that name would be made); anything else is handed on as it is.
std::string hostArgument(const std::string& word);
