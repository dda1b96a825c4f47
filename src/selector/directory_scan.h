// Reading dir into the list: a directory pass for the subdirectories and a file pass
// for the pattern, with a test for heap room before every entry.
#pragma once

#include <cstdint>
#include <string_view>

struct SelectorGeometry;
struct SelectorPage;

// Sets count, dirCount and totalBytes to 0 and reads dir into the list, which the
// caller has emptied with freeList; "Reading files" shows in the box's first list row.
void readDirectory(const SelectorGeometry& g, SelectorPage& p);

// One search pass: appends the matches of dir followed by the pattern.
void readPass(const SelectorGeometry& g, SelectorPage& p, std::string_view pattern,
              std::uint8_t attrMask);
