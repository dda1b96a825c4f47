// The fixed screens that frame a run: the title box, the banner line, the memory and
// disk report, the help screen of "/?" and the end screen. All of them write through the
// console stream.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Writes text at (column, row) in the colours given, then sets the start-up attribute again.
void printAt(int column, int row, std::uint8_t colour, std::uint8_t background,
             std::string_view text);
// A framed box over columns left..right and rows top..bottom, its inside blank; style 2 is
// double-lined, style 3 double across and single down. Sets the start-up attribute again.
void printBox(int left, int top, int right, int bottom, std::uint8_t colour,
              std::uint8_t background, int style);

void showTitleScreen();
void printBanner();
void reportMemoryAndDisk();
[[noreturn]] void showHelp();
void showEndScreen();

// The texts of the report and end lines, as functions of what was measured.
std::string memoryText(std::uint32_t heapFreeBytes);   // "    640"
std::string diskSpaceText(std::int32_t diskFreeBytes); // "123.450", right-aligned in 7
std::string elapsedText(std::int32_t startSeconds, std::int32_t endSeconds); // "01:02:03"
