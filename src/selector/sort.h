// Ordering the list by one of five keys: an exchange sort with a halving gap that walks
// the links and exchanges the data of entries, so it allocates nothing and never relinks.
#pragma once

#include <cstdint>

#include "selector/file_list.h"

enum SortKey : std::uint8_t {
    sortDos = 1,  // native DOS order (dosIndex)
    sortName = 2, // name, then ext
    sortExt = 3,  // ext, then name
    sortSize = 4,
    sortTime = 5,
};

// True when a belongs after b in ascending order by the key; equal keys give false,
// and so does a key outside 1..5.
bool entryAfter(const FileEntry& a, const FileEntry& b, SortKey key);

// Exchanges name, ext, size, time, attr and dosIndex; prev and next stay.
void exchangeEntries(FileEntry& a, FileEntry& b);

// Sorts into ascending order from head to tail.
void sortList(FileList& list, SortKey key);
