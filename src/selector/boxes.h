// The pop-up windows over the selector that take typed text: the file-name box, the
// no-files box and the directory box.
#pragma once

#include <string_view>

#include "platform/bounded_string.h"

struct SelectorGeometry;
struct SelectorPage;
struct SelectorResult;

// Draws the box with its title over the selector and edits the initial text in it.
// Empty when the edit ended with Esc, or when there is no room for the screen copy
// (then nothing is shown).
String80 fileNameBox(const SelectorGeometry& g, std::string_view title, std::string_view initial);

// The box's picture, with the title on its top edge; gives its left column.
int drawNameBox(const SelectorGeometry& g, std::string_view title);

// A typed text that names a new mask rather than a file: it holds "*" or "?", or ends
// with a separator.
bool namesMask(std::string_view text);

// While the list is empty: asks for a name or a new mask. Ends the loop with
// selectorNoFiles when left empty, or with selectorChosen and a plain name; comes back
// with a list that has entries.
void noFilesBox(const SelectorGeometry& g, SelectorPage& p, SelectorResult& r);

// A printable key: the file-name box opens with it. A mask (a bare drive gets "*.*")
// is listed; a name is chosen, in dir unless it has a directory part or a drive.
void typedName(const SelectorGeometry& g, SelectorPage& p, SelectorResult& r, char first);

// The tone of a step the selector refuses: 800 Hz for 200 ms.
void refusalTone();

// Alt-C: edits dir and pattern and lists what they name; a place without entries gives
// a tone and the previous listing.
void directoryBox(const SelectorGeometry& g, SelectorPage& p);
