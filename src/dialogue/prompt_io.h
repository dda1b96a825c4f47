// The pieces every prompt is made of: its two colour pairs, the picture of the Enter
// key, the painted input field and the console's line input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "job/settings.h"

// CP437 0x11 0xC4 0xD9: a left-pointing triangle, a line and a corner.
inline constexpr const char* enterSymbol = "\x11\xC4\xD9";

void labelColours();   // 7 on 0
void fieldColours();   // 11 on 1
// Paints a field of blanks in the field colours from column 1 of the cursor's row and
// puts the cursor at its start; gives the row.
int paintField(int width);
// One line of at most maxLength characters; nullopt when the input has ended.
std::optional<std::string> readAnswer(std::size_t maxLength);
// "!" alone abandons the job; so does input that has ended.
bool isAbort(const std::optional<std::string>& answer);
void abortPrompts(JobSettings& settings);
// Writes text at (column, row) and puts the cursor back where it was.
void writeBackAt(int column, int row, std::string_view text);
// Writes the value that will be used over the echo of what was typed at (column, row):
// blanks where the echo ran on past it, so that no old character stays beside it.
void writeOverEcho(int column, int row, std::string_view value, std::string_view typed);
