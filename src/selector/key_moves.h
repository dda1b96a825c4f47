// The keys that move the highlight over the list and scroll the page.
#pragma once

#include <cstdint>

struct SelectorSession;

// Acts on a movement key or mouse movement; false when the code is not one of them.
bool moveByKey(SelectorSession& s, std::uint8_t code);
