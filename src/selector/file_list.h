// The selector's list of directory entries: a doubly linked list whose entries live
// one by one in the program's heap. Sorting exchanges the data of entries and never
// relinks them; the descending order walks the list from its tail.
#pragma once

#include <cstdint>
#include <string>

#include "platform/bounded_string.h"
#include "platform/dosfs/dos_files.h"

struct FileEntry {
    BoundedString<8> name;      // before the first "."; ".." for the parent entry
    BoundedString<3> ext;       // after the first "."; empty when there is none
    std::uint8_t attr = 0;      // DOS attribute byte
    std::uint16_t dosIndex = 0; // 1-based place in the order of reading
    std::int32_t size = 0;
    std::uint32_t time = 0; // packed DOS date (high half) and time (low half)
    // Which host entry of this DOS name it is (the search's namesake number), so that
    // the one chosen is the one used.
    std::uint16_t namesake = 0;
    FileEntry* prev = nullptr;
    FileEntry* next = nullptr;
};

struct FileList {
    FileEntry* head = nullptr;
    FileEntry* tail = nullptr;
    std::uint16_t count = 0;
    std::uint16_t dirCount = 0; // plain directories (isPlainDirectory)
    std::int32_t totalBytes = 0;
};

// The directory bit is set, whatever the others say.
inline bool isDirectory(std::uint8_t attr) { return (attr & platform::attrDirectory) != 0; }
// The directory bit and no other: the only directories the directory pass lists and
// dirCount counts (a hidden one, say, is left out).
inline bool isPlainDirectory(std::uint8_t attr) { return attr == platform::attrDirectory; }

// Allocates an entry in the heap and links it at the tail; the caller has tested for
// room. Gives nullptr (and changes nothing) when the heap has no room after all.
FileEntry* appendEntry(FileList& list);

// Releases every entry and leaves the list empty (counts included).
void freeList(FileList& list);

// The n-th entry, 1 <= n <= count, walking from head (ascending) or tail.
FileEntry* entryAt(const FileList& list, bool ascending, int n);

// name, followed by "." and ext when ext is not empty.
std::string entryName(const FileEntry& entry);

// 12 characters in the short layout, 51 in the long one.
std::string entryText(const FileEntry& entry, bool longLayout);
