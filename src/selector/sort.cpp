#include "selector/sort.h"

#include <string_view>
#include <utility>

namespace {

// Byte by byte as unsigned values, the shorter prefix smaller: what string_view's
// char_traits comparison does.
bool greaterText(std::string_view a, std::string_view b) { return a.compare(b) > 0; }

} // namespace

bool entryAfter(const FileEntry& a, const FileEntry& b, std::uint8_t key) {
    switch (key) {
    case sortDos: return a.dosIndex > b.dosIndex;
    case sortName:
        if (a.name.view() == b.name.view()) return greaterText(a.ext, b.ext);
        return greaterText(a.name, b.name);
    case sortExt:
        if (a.ext.view() == b.ext.view()) return greaterText(a.name, b.name);
        return greaterText(a.ext, b.ext);
    case sortSize: return a.size > b.size;
    case sortTime:
        // Signed on purpose: a date from 2044 on has the top bit set and sorts first.
        return std::int32_t(a.time) > std::int32_t(b.time);
    default: return false;
    }
}

void exchangeEntries(FileEntry& a, FileEntry& b) {
    std::swap(a.name, b.name);
    std::swap(a.ext, b.ext);
    std::swap(a.size, b.size);
    std::swap(a.time, b.time);
    std::swap(a.attr, b.attr);
    std::swap(a.dosIndex, b.dosIndex);
    std::swap(a.namesake, b.namesake);
}

namespace {

FileEntry* stepsAfter(FileEntry* e, int steps) {
    for (int k = 0; k < steps && e; ++k)
        e = e->next;
    return e;
}

// One pass over the list with the gap; true when it exchanged something.
bool gapPass(FileList& list, int gap, std::uint8_t key) {
    bool exchanged = false;
    FileEntry* left = list.head;
    FileEntry* right = stepsAfter(list.head, gap);
    for (int k = 1; k <= int(list.count) - gap; ++k) {
        if (k > 1) {
            left = left->next;
            right = right->next;
        }
        if (entryAfter(*left, *right, key)) {
            exchangeEntries(*left, *right);
            exchanged = true;
        }
    }
    return exchanged;
}

} // namespace

void sortList(FileList& list, std::uint8_t key) {
    int gap = list.count / 2;
    do {
        while (gapPass(list, gap, key)) {
        }
        gap /= 2;
    } while (gap != 0);
}
