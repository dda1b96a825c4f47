// Space switches between the short and the long layout; Alt-Z lengthens the box.
#pragma once

struct SelectorSession;

// Puts the screen copy taken at the start back, which removes the box.
void eraseBox(const SelectorSession& s);

void toggleLayout(SelectorSession& s);
void toggleZoom(SelectorSession& s);
