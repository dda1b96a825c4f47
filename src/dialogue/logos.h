// The two block-letter logos: the program's name on the title screen and the maker tag
// on the end screen, in CP437 block characters.
#pragma once

#include <string>

std::string titleLogoRow(int row); // rows 1 to 3, 41 columns each
std::string endLogoRow(int row);   // rows 1 to 3, 58, 56 and 56 columns
