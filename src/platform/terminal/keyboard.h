// The keyboard, as the PC keyboard BIOS gave it: ordinary characters, or 0 followed by a
// scan code. On a terminal, escape sequences are decoded; mouse reports go to the mouse.
#pragma once

#include <cstdint>

namespace platform {

// True when a key is waiting, or when the input has ended (readKey then gives Esc).
// Waits a few milliseconds for a key first, so that polling loops do not spin.
bool keyPressed();
// The next key; an extended key gives 0 and then its scan code on the next call.
// At the end of input it gives Esc (27), again and again, and inputEnded() is true.
std::uint8_t readKey();
bool inputEnded();

// Queues bytes as if they had been typed (escape sequences and mouse reports included).
// Once anything was fed, the keyboard reads fed bytes only, and the end of them is the
// end of input: tests and scripted input drive the program without a terminal. Each
// piece arrives at once with a pause after it, so an Esc that ends a piece is a lone Esc.
void feedInput(const char* bytes, unsigned long count);

} // namespace platform
