// Extraction: the parts, error reports and correction files in a capture of a terminal
// session, each written to a file of its own, whatever lies around and between them.
#include "extract.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "command.h"
#include "decode_set.h"
#include "exit_status.h"
#include "line_reader.h"
#include "posix_file.h"
#include "report_text.h"

namespace pakpost::encoder {
namespace {

constexpr std::size_t capturePieceLimit = 64 * 1024;
constexpr std::size_t outputBuffer = 64 * 1024;

bool startsWith(std::string_view text, std::string_view head) {
    return text.substr(0, head.size()) == head;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// " go_7+. 002 of 003 SAMPLE.BIN ...": sample.p02, or sample.7pl for a one-part file.
std::optional<ExtractTarget> partTarget(std::string_view line) {
    std::vector<std::string_view> words;
    // extractTarget has matched the seven characters of " go_7+." already, so the cut stays inside
    // the line.
    std::string_view rest = line.substr(7);
    // Takes up to four words, however many blanks lie between them: "002", "of", "003",
    // "SAMPLE.BIN". Fewer than four make the line no start line.
    while (words.size() < 4 && !(rest = trimmed(rest)).empty()) {
        const std::size_t end = std::min(rest.find(' '), rest.size());
        words.push_back(rest.substr(0, end));
        rest.remove_prefix(end);
    }
    if (words.size() < 4 || words[1] != "of" || words[0].size() > 3 ||
        words[0].find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // One to three digits have been checked for, so stoul cannot throw here.
    const unsigned part = static_cast<unsigned>(std::stoul(std::string(words[0])));
    const std::string stem = plainFileName(lowerCase(headerStem(words[3])));
    if (line.find("of 001") != std::string_view::npos)
        return ExtractTarget{ExtractTarget::Kind::part, stem + ".7pl", true};
    char extension[8];
    // The line counts parts in decimal but the file name has them in hex: part 010 becomes ".p0a".
    std::snprintf(extension, sizeof extension, ".p%02x", part & 0xFFu);
    return ExtractTarget{ExtractTarget::Kind::part, stem + extension, true};
}

// " go_text. SAMPLE.ERR" and " go_text. SAMPLE.COR"; other texts are not ours to take.
std::optional<ExtractTarget> textTarget(std::string_view line) {
    const std::string name = plainFileName(lowerCase(std::string(trimmed(line.substr(9)))));
    // The capture's line is searched rather than the name, which is in lower case by now.
    if (line.find(".ERR") != std::string_view::npos)
        return ExtractTarget{ExtractTarget::Kind::report, name, true};
    if (line.find(".COR") != std::string_view::npos)
        return ExtractTarget{ExtractTarget::Kind::correction, name, true};
    return std::nullopt;
}

// The name for a report or correction: the one given, or the first free .e01... / .c01...
std::string freeName(const ExtractTarget& target) {
    if (!entryExists(target.name)) return target.name;
    // With sample.err taken, sample.e01 is tried next, and so on to sample.e99. When all are
    // taken, .e99 is returned although it exists, and open() then replaces it.
    const std::string stem = target.name.substr(0, target.name.rfind('.'));
    const char letter = target.kind == ExtractTarget::Kind::report ? 'e' : 'c';
    for (unsigned number = 1; number < 100; ++number) {
        char extension[8];
        std::snprintf(extension, sizeof extension, ".%c%02u", letter, number);
        if (!entryExists(stem + extension)) return stem + extension;
    }
    return stem + (letter == 'e' ? ".e99" : ".c99");
}

// One row of the closing table. It outlives the output file it describes, and complete tells
// whether a stop line was seen.
struct Written {
    std::string name;
    std::uint64_t bytes = 0;
    std::uint64_t lines = 0;
    bool complete = false;
};

// The one output file open at a time, written a buffer at a time.
struct Output {
    // -1 means no file is open. put() then drops its text, which is how everything outside a
    // wanted file is skipped.
    int fd = -1;
    ExtractTarget target;
    Written written;
    std::string pending;

    void put(std::string_view text, bool lineEnd) {
        if (fd < 0) return;
        pending += text;
        if (lineEnd) pending += '\n';
        // Counted when queued, before anything is written; flush() takes back the bytes it could
        // not write.
        written.bytes += text.size() + (lineEnd ? 1 : 0);
        written.lines += lineEnd ? 1 : 0;
        if (pending.size() >= outputBuffer) flush();
    }

    void flush() {
        std::size_t done = 0;
        while (done < pending.size()) {
            const ssize_t put = ::write(fd, pending.data() + done, pending.size() - done);
            // A write broken off by a signal is tried again; any other failure ends the loop.
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) break;
            done += static_cast<std::size_t>(put);
        }
        if (done < pending.size()) written.bytes -= pending.size() - done;
        pending.clear();
    }
};

struct Extraction {
    explicit Extraction(const Options& given) : options(given) {}
    const Options& options;
    // Identity of the capture, filled in by runExtract before the first line is handled; open()
    // compares each target with it.
    struct stat log {};
    Output output;
    std::vector<Written> files;

    // Matches the given text anywhere in the name, in capitals or not. Without a given text every
    // name is wanted.
    bool wanted(const std::string& name) const {
        if (!options.extractText) return true;
        return lowerCase(name).find(lowerCase(*options.extractText)) != std::string::npos;
    }

    // Does nothing when no file is open, so it can be called at any time. The flush has to come
    // first: it needs the descriptor, and it may still lower the byte count that is copied into
    // the table.
    void close(bool complete) {
        if (output.fd < 0) return;
        output.flush();
        ::close(output.fd);
        output.fd = -1;
        output.written.complete = complete;
        files.push_back(output.written);
    }

    void open(ExtractTarget target) {
        // A new start line ends a file whose stop line never came, and that file is listed as cut
        // off.
        close(false);
        // Reports and corrections get a free name, as several for one set may lie in a capture.
        // Parts and info files keep theirs and replace what is there. This comes before wanted(),
        // which judges the final name.
        if (target.kind == ExtractTarget::Kind::report ||
            target.kind == ExtractTarget::Kind::correction)
            target.name = freeName(target);
        // Returning with no file open makes line() drop all that follows up to the next start line
        // it recognises.
        if (!wanted(target.name)) return;
        struct stat there {};
        if (::lstat(target.name.c_str(), &there) == 0) {
            // Device and inode are compared, not names, so a hard link to the capture is caught
            // too. Replacing it would destroy the text still being read.
            if (there.st_dev == log.st_dev && there.st_ino == log.st_ino) {
                std::printf("'%s' is the capture itself; that part is left out.\n",
                            target.name.c_str());
                return;
            }
            std::printf("'%s' was there already and is replaced.\n", target.name.c_str());
        }
        output.fd = createPartFile(target.name);
        if (output.fd < 0) {
            std::printf("Cannot write '%s': %s; left out.\n", target.name.c_str(),
                        errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
            return;
        }
        // Starts the counts afresh. The name is copied here before the next line moves the target
        // away.
        output.written = {target.name, 0, 0, false};
        output.target = std::move(target);
    }

    void line(std::string_view text, bool lineEnd) {
        // Start lines are looked at first, even inside an open file. A " go_" line that names no
        // target falls through and is kept as ordinary text of the open file.
        if (startsWith(text, " go_"))
            if (auto target = extractTarget(text)) {
                open(std::move(*target));
                if (output.target.headerLines) output.put(text, lineEnd);
                return;
            }
        if (output.fd < 0) return;
        if (startsWith(text, " stop_")) {
            // Parts, reports and corrections keep their start and stop lines, which belong to
            // their format; for info files these only mark the ends and are left out.
            if (output.target.headerLines) output.put(text, true);
            close(true);
            return;
        }
        output.put(text, true);
    }
};

void printTable(const std::vector<Written>& files) {
    std::printf("%-14s %10s %7s\n", "File", "Bytes", "Lines");
    std::uint64_t bytes = 0, lines = 0;
    for (const Written& file : files) {
        std::printf("%-14s %10llu %7llu%s\n", file.name.c_str(),
                    static_cast<unsigned long long>(file.bytes),
                    static_cast<unsigned long long>(file.lines),
                    file.complete ? "" : "  cut off: its stop line is missing");
        bytes += file.bytes;
        lines += file.lines;
    }
    std::printf("%-14s %10llu %7llu\n", "Total", static_cast<unsigned long long>(bytes),
                static_cast<unsigned long long>(lines));
}

} // namespace

std::optional<ExtractTarget> extractTarget(std::string_view line) {
    if (startsWith(line, " go_7+.")) return partTarget(line);
    if (startsWith(line, " go_text.")) return textTarget(line);
    if (startsWith(line, " go_info.")) {
        const std::string name = std::string(trimmed(line.substr(9)));
        if (name.empty()) return std::nullopt;
        // The name keeps its capitals here, unlike those of the other kinds.
        return ExtractTarget{ExtractTarget::Kind::info, plainFileName(name), false};
    }
    return std::nullopt;
}

int runExtract(const Options& options) {
    if (options.files.empty()) {
        std::printf("-x wants the capture to extract from. Break.\n");
        return exitNotFound;
    }
    const std::string& path = options.files.front();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    Extraction extraction(options);
    if (fd < 0 || ::fstat(fd, &extraction.log) != 0) {
        if (fd >= 0) ::close(fd);
        std::printf("'%s' not found. Break.\n", path.c_str());
        return exitNotFound;
    }
    LineReader reader(fd, capturePieceLimit);
    std::string_view piece;
    while (reader.next(piece))
        extraction.line(piece, reader.ended());
    ::close(fd);
    // The capture may end in the middle of a file, which is then listed as cut off. After a stop
    // line this does nothing.
    extraction.close(false);
    if (extraction.files.empty()) {
        if (options.extractText)
            std::printf("Nothing named with '%s' found in '%s'.\n", options.extractText->c_str(),
                        path.c_str());
        else
            std::printf("No 7PLUS parts, error reports or corrections found in '%s'.\n",
                        path.c_str());
        // Finding nothing is not an error: the status is the same as after a successful
        // extraction.
        return exitOk;
    }
    printTable(extraction.files);
    return exitOk;
}

} // namespace pakpost::encoder
