// A child for the swap tests: looks at its parent and at the swap file while the
// parent's image is swapped out, tries to take it, or spoils it. Writes what it found to a
// report file in the current directory and exits 0 when all was as expected.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/own_files.h"

namespace {

// The parent's anonymous resident memory in KB, from /proc.
long parentRssAnon() {
    std::ifstream status("/proc/" + std::to_string(getppid()) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("RssAnon:", 0) == 0) return std::atol(line.c_str() + 8);
    return -1;
}

int report(const std::string& text, bool good) {
    std::ofstream("child-report.txt") << text << "\n";
    return good ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "rss") {
        long kb = parentRssAnon();
        return report(std::to_string(kb), kb >= 0);
    }
    if (mode == "swapfile" && argc == 4) {
        platform::initDrives();
        DosResult<std::uint8_t> attr = platform::getAttributes(argv[2]);
        struct stat st;
        bool present = stat(argv[2], &st) == 0;
        long long size = present ? (long long)st.st_size : -1;
        bool hiddenSystem = attr.ok() && (attr.value & platform::attrHidden) && (attr.value & platform::attrSystem);
        std::string text = std::string(present ? "present" : "missing") + " size " + std::to_string(size) +
                           (hiddenSystem ? " hidden system" : " plain");
        return report(text, present && hiddenSystem && size == std::atoll(argv[3]));
    }
    // Another job's try at a file the parent keeps as its own: "held" is what it must find.
    if (mode == "claim" && argc == 3) {
        platform::initDrives();
        DosResult<std::uint16_t> made = platform::createOwnFile(argv[2], 0);
        DosResult<std::uint16_t> locked = platform::lockOwnFile(argv[2]);
        bool held = made.error == DosError::lockViolation && locked.error == DosError::lockViolation;
        return report(held ? "held" : "taken", held);
    }
    if (mode == "truncate" && argc == 3) return report("truncated", truncate(argv[2], 0) == 0);
    if (mode == "mark") return report("ran", true);
    return report("unknown mode " + mode, false);
}
