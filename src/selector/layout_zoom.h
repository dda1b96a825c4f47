// Space switches between the short and the long layout; Alt-Z lengthens the box. Both
// erase the box with the screen copy taken at the start and draw it afresh.
#pragma once

struct SelectorSession;

void toggleLayout(SelectorSession& s);
void toggleZoom(SelectorSession& s);
