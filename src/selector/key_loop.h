// The selector's key loop: waits for keys and mouse actions and acts on them until a
// name is chosen (selectorChosen), the user leaves (selectorEscaped) or the no-files box
// is left empty (selectorNoFiles). Sets code and name of the session's result.
#pragma once

struct SelectorSession;
struct SelectorGeometry;
struct SelectorPage;
struct SelectorResult;

void runKeyLoop(SelectorSession& s);

// Clears the list area, shows "Sorting files" while it sorts, and shows the first page.
void resortAndShow(const SelectorGeometry& g, SelectorPage& p);

// Enter or the left button: opens a directory (or returns it) or chooses a file.
void chooseEntry(const SelectorGeometry& g, SelectorPage& p, SelectorResult& r);
