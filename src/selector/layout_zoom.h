// Space switches between the short and the long layout; Alt-Z lengthens the box. Both
// erase the box with the screen copy taken at the start and draw it afresh.
#pragma once

#include <cstdint>

struct SelectorGeometry;
struct SelectorPage;

void toggleLayout(SelectorGeometry& g, SelectorPage& p, const std::uint16_t* screenCopy);
void toggleZoom(SelectorGeometry& g, SelectorPage& p, const std::uint16_t* screenCopy);
