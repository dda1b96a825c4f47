// Drawing the selector's box: frame, header or path line, and the list page.
#pragma once

#include <string>

struct SelectorSession;

void drawFrame(const SelectorSession& s);
void drawHeader(const SelectorSession& s);

// The path line's text: dir and pattern, or "\x11" and its tail when too long.
std::string pathLineText(const SelectorSession& s);

// Entry n plainly or highlighted, when it is on the page.
void drawEntry(const SelectorSession& s, int n);
void drawCursorEntry(const SelectorSession& s, int n);
void drawPage(const SelectorSession& s);

// firstShown := 1, page from first, current := 1, drawPage.
void showFirstPage(SelectorSession& s);
// The moves of the key loop.
void moveHighlight(SelectorSession& s, int n);
void scrollDownRow(SelectorSession& s);
void scrollUpRow(SelectorSession& s);
