// Reading dir into the list: a directory pass for the subdirectories and a file pass
// for the pattern, with a test for heap room before every entry.
#pragma once

#include <cstdint>
#include <string_view>

struct SelectorSession;

// Sets count, dirCount and totalBytes to 0 and reads dir into the list, which the
// caller has emptied with freeList.
void readDirectory(SelectorSession& s);

// One search pass: appends the matches of dir followed by the pattern.
void readPass(SelectorSession& s, std::string_view pattern, std::uint8_t attrMask);
