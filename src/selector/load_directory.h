// Showing dir with pattern afresh: frame, reading, header, sort and the first page.
#pragma once

struct SelectorGeometry;
struct SelectorPage;

// Empties the list and reloads it; zoom and layout stay as they were.
void loadDirectory(const SelectorGeometry& g, SelectorPage& p);
