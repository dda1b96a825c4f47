#include "selector/directory_scan.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/dosfs/dos_files.h"
#include "platform/memory/memory.h"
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
void addEntry(SelectorPage& p, const platform::SearchRec& rec, std::uint8_t attrMask) {
    if (attrMask == directoryPassMask && !isPlainDirectory(rec.attr)) return;
    if (std::strcmp(rec.name, ".") == 0) return;
    FileEntry* e = appendEntry(p.list);
    if (!e) {
        // The room test said yes; the heap still refused.
        p.lowMemory = true;
        return;
    }
    fillEntry(*e, rec);
    e->dosIndex = std::uint16_t(p.list.count + 1);
    p.list.count++;
    p.list.totalBytes = std::int32_t(std::uint32_t(p.list.totalBytes) + std::uint32_t(e->size));
    if (isPlainDirectory(e->attr)) p.list.dirCount++;
}

void showReadingMessage(const SelectorGeometry& g) {
    const FileSelectorOptions& o = selectorOptions();
    screen::putTextColored(g.colLeft + 2, g.rowList + 1, std::uint8_t(o.fileFg + 128), o.listBg,
                           "Reading files");
}

// One pass through the facts of dir that readDirectory's passes share: the directory
// pass looks only at what may be a directory, the file pass takes what it looked at.
void readPass(const SelectorGeometry& g, SelectorPage& p, std::string_view pattern,
              std::uint8_t attrMask, platform::DirectoryFacts& facts) {
    if (!roomFor(2)) {
        p.lowMemory = true;
        return;
    }
    showReadingMessage(g);
    std::string path = p.dir.str();
    path += pattern;
    platform::SearchRec rec;
    platform::SearchFor what = attrMask == directoryPassMask ? platform::SearchFor::directories
                                                             : platform::SearchFor::matches;
    // A find error (no match, no such path) ends the pass without a message.
    if (platform::findFirst(path, attrMask, rec, facts, what) != DosError::none) return;
    addEntry(p, rec, attrMask);
    while (!p.lowMemory) {
        if (!roomFor(1)) {
            p.lowMemory = true;
            return;
        }
        if (platform::findNext(rec) != DosError::none) return;
        addEntry(p, rec, attrMask);
    }
}

} // namespace

void readDirectory(const SelectorGeometry& g, SelectorPage& p) {
    p.list.count = 0;
    p.list.dirCount = 0;
    p.list.totalBytes = 0;
    const FileSelectorOptions& o = selectorOptions();
    std::uint8_t a = o.attrMask & searchedBits;
    bool listDirectories =
        (o.showDirectories || o.selectDirectories) && (a & platform::attrDirectory);
    platform::DirectoryFacts facts;
    if (listDirectories) {
        // All subdirectories, whatever the pattern says.
        readPass(g, p, "*.*", directoryPassMask, facts);
        if (a == directoryPassMask) return; // directories only
    }
    readPass(g, p, p.pattern.view(), std::uint8_t(a & ~platform::attrDirectory), facts);
}
