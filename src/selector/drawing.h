// Drawing the selector's box: frame, header or path line, and the list page.
#pragma once

#include <string>
#include <string_view>

struct SelectorGeometry;
struct SelectorPage;

void drawFrame(const SelectorGeometry& g);
void drawHeader(const SelectorGeometry& g, const SelectorPage& p);
// The frame's bottom edge between its corners, with the note on it from its second cell
// (cut with "..." to fit); an empty note gives the plain edge.
void drawBottomNote(const SelectorGeometry& g, std::string_view note);

// The path line's text: dir and pattern, or "\x11" and its tail when too long.
std::string pathLineText(const SelectorGeometry& g, const SelectorPage& p);

// Entry n plainly or highlighted, when it is on the page.
void drawEntry(const SelectorGeometry& g, const SelectorPage& p, int n);
void drawCursorEntry(const SelectorGeometry& g, const SelectorPage& p, int n);
void drawPage(const SelectorGeometry& g, const SelectorPage& p);

// firstShown := 1, page from first, current := 1, drawPage.
void showFirstPage(const SelectorGeometry& g, SelectorPage& p);
// The moves of the key loop.
void moveHighlight(const SelectorGeometry& g, SelectorPage& p, int n);
void scrollDownRow(const SelectorGeometry& g, SelectorPage& p);
void scrollUpRow(const SelectorGeometry& g, SelectorPage& p);
