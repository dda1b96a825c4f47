#include "selector/directory_scan.h"

#include <cstring>
#include <string>

#include "platform/dos_files.h"
#include "platform/memory.h"
#include "screen/screenkit.h"
#include "selector/options.h"
#include "selector/session.h"

namespace {

constexpr std::uint8_t directoryPassMask = platform::attrDirectory;
// Every search bit but the volume label's, which is never searched.
constexpr std::uint8_t searchedBits = platform::attrAnyFile & ~platform::attrVolume;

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
void addEntry(SelectorPage& s, const platform::SearchRec& rec, std::uint8_t attrMask) {
    if (attrMask == directoryPassMask && !isPlainDirectory(rec.attr)) return;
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
    if (isPlainDirectory(e->attr)) s.list.dirCount++;
}

void showReadingMessage(const SelectorGeometry& g) {
    const FileSelectorOptions& o = selectorOptions();
    screen::putTextColored(g.colLeft + 2, g.rowList + 1, std::uint8_t(o.fileFg + 128), o.listBg,
                           "Reading files");
}

// One pass through the facts of dir that readDirectory's passes share: the directory
// pass looks only at what may be a directory, the file pass takes what it looked at.
void readPassOf(const SelectorGeometry& g, SelectorPage& s, std::string_view pattern,
                std::uint8_t attrMask, platform::DirectoryFacts& facts) {
    if (!roomFor(2)) {
        s.lowMemory = true;
        return;
    }
    showReadingMessage(g);
    std::string path = s.dir.str();
    path += pattern;
    platform::SearchRec rec;
    platform::SearchFor what = attrMask == directoryPassMask ? platform::SearchFor::directories
                                                             : platform::SearchFor::matches;
    // A find error (no match, no such path) ends the pass without a message.
    if (platform::findFirst(path, attrMask, rec, facts, what) != DosError::none) return;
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

} // namespace

void readPass(const SelectorGeometry& g, SelectorPage& s, std::string_view pattern,
              std::uint8_t attrMask) {
    platform::DirectoryFacts facts;
    readPassOf(g, s, pattern, attrMask, facts);
}

void readDirectory(const SelectorGeometry& g, SelectorPage& s) {
    s.list.count = 0;
    s.list.dirCount = 0;
    s.list.totalBytes = 0;
    const FileSelectorOptions& o = selectorOptions();
    std::uint8_t a = o.attrMask & searchedBits;
    bool listDirectories =
        (o.showDirectories || o.selectDirectories) && (a & platform::attrDirectory);
    platform::DirectoryFacts facts;
    if (listDirectories) {
        // All subdirectories, whatever the pattern says.
        readPassOf(g, s, "*.*", directoryPassMask, facts);
        if (a == directoryPassMask) return; // directories only
    }
    readPassOf(g, s, s.pattern.view(), std::uint8_t(a & ~platform::attrDirectory), facts);
}
