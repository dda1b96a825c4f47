// The console stream: text colour and background, clear screen, cursor placement and
// read-back, delete line, write with wrap and scroll, line input with echo, delays and
// tones. Coordinates are 1-based, the window is the whole screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

void textColor(std::uint8_t colour);        // 0..15; +128 blinks
void textBackground(std::uint8_t colour);   // 0..7
void setTextAttr(std::uint8_t attr);
std::uint8_t startupAttribute();            // the attribute the console had at start

void clrScr();
void gotoXY(int column, int row);
int whereX();
int whereY();
void delLine();                             // the rows below move up one, a blank row at the bottom
void write(std::string_view cp437);         // CR, LF, BS and BEL act; wraps at column 80, scrolls
void writeLine(std::string_view cp437 = {});

// Reads the characters typed up to Enter with echo and Backspace, keeping at most
// maxLength; the cursor ends at column 1 of the row below. Empty at the end of input.
std::optional<std::string> readLine(std::size_t maxLength);

// False when a person types at a terminal that does not show the screen (one that cannot
// draw, or standard output going elsewhere): a full-screen menu would be drawn for nobody.
bool screenIsShown();

void delay(std::uint32_t milliseconds);     // scaled by PAKPOST_DELAY_SCALE
void sound(std::uint16_t hertz);            // rings the terminal bell once
void noSound();

} // namespace platform
