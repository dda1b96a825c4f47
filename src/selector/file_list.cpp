/*
 * Keeps each entry in its own heap block, linked both ways so that one chain serves the ascending
 * and the descending order. count and the totals are left to the code that fills the list.
 */
#include "selector/file_list.h"

#include <new>

#include "platform/memory/memory.h"

FileEntry* appendEntry(FileList& list) {
    void* room = platform::heapAllocate(sizeof(FileEntry));
    if (!room) return nullptr;
    FileEntry* entry = new (room) FileEntry();
    entry->prev = list.tail;
    if (list.tail)
        list.tail->next = entry;
    else
        list.head = entry;
    list.tail = entry;
    return entry;
}

void freeList(FileList& list) {
    for (FileEntry* e = list.head; e;) {
        // next is read before the block goes back to the heap, since e must not be used after
        // that.
        FileEntry* next = e->next;
        platform::heapFree(e);
        e = next;
    }
    list = FileList{};
}

FileEntry* entryAt(const FileList& list, bool ascending, int n) {
    FileEntry* e = ascending ? list.head : list.tail;
    for (int k = 1; k < n && e; ++k)
        e = ascending ? e->next : e->prev;
    return e;
}

std::string entryName(const FileEntry& entry) {
    std::string n = entry.name.str();
    if (!entry.ext.empty()) {
        n += '.';
        n += entry.ext.view();
    }
    return n;
}
