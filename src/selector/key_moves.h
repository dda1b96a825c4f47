// The keys that move the highlight over the list and scroll the page.
#pragma once

#include <cstdint>

struct SelectorGeometry;
struct SelectorPage;

// Acts on a movement key or mouse movement; false when the code is not one of them.
bool moveByKey(const SelectorGeometry& g, SelectorPage& p, std::uint8_t code);
