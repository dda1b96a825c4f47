// The mouse driver over the terminal's mouse reporting. Positions are in eighths of a
// character cell, as INT 33h gave them.
#pragma once

#include <cstdint>

namespace platform {

bool mouseVectorInstalled();                          // a driver is hooked in at all
std::uint16_t mouseReset();                           // function 0: 0xFFFF present, 0 absent
void mouseReadState(std::uint16_t& buttons, std::uint16_t& x, std::uint16_t& y); // function 3
void mouseSetPosition(std::uint16_t x, std::uint16_t y);                          // function 4
std::uint16_t mousePressCount(std::uint16_t button);  // function 5: presses since the last ask
// The terminal reports the mouse only while the program reads it (the file menu and its
// line editor); elsewhere the terminal's own selection and paste work without Shift.
void mouseTracking(bool on);

} // namespace platform
