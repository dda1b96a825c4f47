// Reading dir into the list: a directory pass for the subdirectories and a file pass
// for the pattern, with a test for heap room before every entry.
#pragma once

struct SelectorGeometry;
struct SelectorPage;

// Sets count, dirCount and totalBytes to 0 and reads dir into the list, which the
// caller has emptied with freeList; "Reading files" shows in the box's first list row.
void readDirectory(const SelectorGeometry& g, SelectorPage& p);
