#include "selector/directory_scan.h"

#include <cstring>
#include <string>

#include "platform/dos_files.h"
#include "platform/memory.h"
#include "screen/screenkit.h"
#include "selector/options.h"
#include "selector/session.h"

namespace {

constexpr std::uint8_t directoryPassMask = 0x10;

bool roomFor(std::uint32_t entries) {
    return platform::heapMaxAvail() >= entries * sizeof(FileEntry);
}

void fillEntry(FileEntry& e, const platform::SearchRec& rec) {
    e.attr = rec.attr;
    e.size = rec.size;
    e.time = rec.time;
    e.namesake = rec.namesake;
    std::string_view found(rec.name, std::strlen(rec.name));
    if (found == "..") {
        e.name = "..";
        e.ext.clear();
        return;
    }
    std::size_t dot = found.find('.');
    e.name = found.substr(0, dot);
    if (dot == std::string_view::npos)
        e.ext.clear();
    else
        e.ext = found.substr(dot + 1);
}

// Stores a match unless it is "." or a non-plain directory in the directory pass.
void addEntry(SelectorSession& s, const platform::SearchRec& rec, std::uint8_t attrMask) {
    if (attrMask == directoryPassMask && rec.attr != 0x10) return;
    if (std::strcmp(rec.name, ".") == 0) return;
    FileEntry* e = appendEntry(s.list);
    if (!e) {
        // The room test said yes; the heap still refused.
        s.lowMemory = true;
        return;
    }
    fillEntry(*e, rec);
    e->dosIndex = std::uint16_t(s.list.count + 1);
    s.list.count++;
    s.list.totalBytes = std::int32_t(std::uint32_t(s.list.totalBytes) + std::uint32_t(e->size));
    if (e->attr == 0x10) s.list.dirCount++;
}

void showReadingMessage(const SelectorSession& s) {
    const FileSelectorOptions& o = selectorOptions();
    screen::putTextColored(s.colLeft + 2, s.rowList + 1, std::uint8_t(o.fileFg + 128), o.listBg,
                           "Reading files");
}

} // namespace

void readPass(SelectorSession& s, std::string_view pattern, std::uint8_t attrMask) {
    if (!roomFor(2)) {
        s.lowMemory = true;
        return;
    }
    showReadingMessage(s);
    std::string path = s.dir.str();
    path += pattern;
    platform::SearchRec rec;
    // A find error (no match, no such path) ends the pass without a message.
    if (platform::findFirst(path, attrMask, rec) != DosError::none) return;
    addEntry(s, rec, attrMask);
    while (!s.lowMemory) {
        if (!roomFor(1)) {
            s.lowMemory = true;
            return;
        }
        if (platform::findNext(rec) != DosError::none) return;
        addEntry(s, rec, attrMask);
    }
}

void readDirectory(SelectorSession& s) {
    s.list.count = 0;
    s.list.dirCount = 0;
    s.list.totalBytes = 0;
    const FileSelectorOptions& o = selectorOptions();
    std::uint8_t a = o.attrMask & 0x37; // the volume-label bit is never searched
    bool listDirectories = (o.showDirectories || o.selectDirectories) && (a & 0x10);
    if (listDirectories) {
        // All subdirectories, whatever the pattern says.
        readPass(s, "*.*", directoryPassMask);
        if (a == 0x10) return;
    }
    readPass(s, s.pattern.view(), std::uint8_t(a & 0x2F));
}
