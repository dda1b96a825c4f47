// Decoding a set of parts: the first run over the part files, later runs that fill the lines
// still missing, and what is written when the file is whole or is not.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "correction.h"
#include "decode_set.h"
#include "dos_time.h"
#include "error_report.h"
#include "exit_status.h"
#include "meta_file.h"
#include "names.h"
#include "part_reader.h"
#include "posix_file.h"
#include "report_text.h"

namespace pakpost::encoder {
namespace {

// Removed at the start of each decoder run, so one found afterwards was written by that run.
constexpr std::string_view listFileName = "7plus.fls";
constexpr std::size_t indexLimit = 16 * 1024 * 1024;

// Removes a metafile this run created unless the run gets far enough to keep it.
struct NewMetaFile {
    std::string path;
    // Set once all parts are read and flushed, or when the name was taken by something this run
    // did not create.
    bool keep = false;
    // A half-filled metafile left behind would send the next run to decodeLaterRun, which needs an
    // index that was not written yet.
    ~NewMetaFile() {
        if (!keep) ::unlink(path.c_str());
    }
};

// An open part file with its reader.
struct PartFile {
    // Has to stay declared before reader: members are initialised in that order, and reader is
    // given this descriptor.
    int fd = -1;
    LineReader reader{-1, partPieceLimit};
    explicit PartFile(const std::string& path)
        : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), reader(fd, partPieceLimit) {}
    ~PartFile() {
        if (fd >= 0) ::close(fd);
    }
    // A copy would close the same descriptor a second time.
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;
};

// stat follows symbolic links, so a link to a directory counts as one.
bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// True for a name that can be created in the current folder as it stands. The length 3 is given so
// that the zero byte belongs to the refused characters too; a directory is refused because a file
// cannot be renamed over it.
bool plainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos &&
           !isDirectory(name);
}

// Shows the reason and returns the status, so callers can return the result directly. They also
// pass corrupted for a start line that was read well but does not fit the set.
int startFailure(StartStatus status, const std::string& file) {
    switch (status) {
    case StartStatus::none:
        std::printf("'%s': no 7PLUS start line in it. Break.\n", file.c_str());
        return exitNoStartLine;
    case StartStatus::stripped:
        std::printf("'%s': the 8th bit of its characters was lost on the way. Set the terminal"
                    " program (and the link) to 8 bits, no parity, and save the capture again."
                    " Break.\n",
                    file.c_str());
        return exitBitStripped;
    case StartStatus::corrupted:
    case StartStatus::ok: break;
    }
    std::printf("'%s': the start line is corrupted. Break.\n", file.c_str());
    return exitBadHeader;
}

// The part number is left out on purpose of the comparison: callers test it themselves, and
// readOtherParts has its own message and status for it.
bool sameSet(const StartLine& start, const SetIndex& index) {
    return lowerCase(start.name) == index.headerName && start.size == index.size &&
           start.lines == index.lines && start.count == partCount(index);
}

// Reads one part's code lines; lines already there are left as they are.
unsigned takeLines(PartFile& file, unsigned part, SetState& state, MetaFile& meta) {
    SetIndex& index = state.index;
    const std::size_t first = static_cast<std::size_t>(part - 1) * index.lines;
    const PartEnd end =
        readCodeLines(file.reader, partLines(index, part),
                      [&](unsigned line, std::span<const std::uint8_t, lineBytes> bytes) {
                          if (!index.missing[first + line]) return;
                          meta.put(first + line, bytes);
                          index.missing[first + line] = false;
                      });
    // The first part that brings a time decides; later ones do not change it. The index takes just
    // the low 32 bits, which finishWhole turns into the file time.
    if (state.stamp == 0 && end.stamp) state.stamp = *end.stamp;
    if (index.stamp == 0 && end.stamp) index.stamp = static_cast<std::uint32_t>(*end.stamp);
    return end.rebuilt;
}

std::size_t missingInPart(const SetIndex& index, unsigned part) {
    std::size_t count = 0;
    const std::size_t first = static_cast<std::size_t>(part - 1) * index.lines;
    // Bounded by partLines, not index.lines, because the flags end with the last line of the file
    // and the last part may be short.
    for (std::size_t line = 0; line < partLines(index, part); ++line)
        count += index.missing[first + line] ? 1 : 0;
    return count;
}

void writeListFile(const SetIndex& index) {
    writeWholeFile(std::string(listFileName), index.headerName + ' ' + index.decodedName + '\n');
}

// The metafile becomes the decoded file: its time from the stop line, then renamed, which
// replaces whatever had the name (a symbolic link itself, never what it points to).
int finishWhole(const Options& options, const SetNames& names, SetState& state, MetaFile& meta) {
    SetIndex& index = state.index;
    // Must come before the time is set, since a write after that would change the modification
    // time again.
    if (!meta.flush()) {
        std::printf("Cannot write '%s': %s. Break.\n", names.work(".7mf").c_str(),
                    std::strerror(errno));
        return exitFailed;
    }
    // Zero means that no part brought a time; the file then keeps the time of its writing.
    if (index.stamp != 0) {
        const std::time_t when = timeFromDos(index.stamp);
        const struct timespec times[2] = {{when, 0}, {when, 0}};
        ::futimens(meta.fd(), times);
    }
    // Checked again because the name may come from the index of an earlier run, or a directory of
    // that name may have appeared since. The empty long name makes decodedNameFor fall back on the
    // header name.
    if (!plainName(index.decodedName))
        index.decodedName = decodedNameFor(std::string(), index.headerName);
    // Has to be asked before the rename, after which the name is there in any case.
    const bool replaced = entryExists(index.decodedName);
    // A failure returns with the metafile and any index still in place, as the index is removed
    // only further down.
    if (::rename(names.work(".7mf").c_str(), index.decodedName.c_str()) != 0) {
        std::printf("Cannot rename '%s' to '%s': %s. Break.\n", names.work(".7mf").c_str(),
                    index.decodedName.c_str(), std::strerror(errno));
        return exitFailed;
    }
    if (replaced)
        std::printf("'%s' was there already and is replaced.\n", index.decodedName.c_str());
    ::unlink(names.work(".7ix").c_str());
    std::printf("Decoded '%s', %llu bytes. Done.\n", index.decodedName.c_str(),
                static_cast<unsigned long long>(index.size));
    // Comes last, once the decoded file has its final name, because the parts cannot be read again
    // afterwards.
    if (options.deleteObsolete) deleteObsolete(names, partCount(index));
    if (options.listFile) writeListFile(index);
    return exitOk;
}

// Both files are made from the same state, so the report asks for exactly the lines the index
// marks as missing. When the index cannot be written the report is not tried, and errno is that of
// the failed write.
bool writeWorkFiles(const Options& options, const SetNames& names, const SetState& state) {
    const std::string report =
        renderErrorReport(reportOf(state.index, state.stamp), options.carriageReturns ? "\r" : "\n",
                          options.terminator);
    if (writeWholeFile(names.work(".7ix"), renderIndex(state.index)) &&
        writeWholeFile(names.work(".err"), report))
        return true;
    std::printf("Cannot write the index or error report: %s.\n", std::strerror(errno));
    return false;
}

void reportMissing(const Options& options, const SetNames& names, const SetState& state,
                   unsigned rebuilt) {
    const std::size_t missing = missingCount(state.index);
    std::printf("Decoding '%s' did not succeed: %zu lines corrupted or missing, %u rebuilt.\n",
                state.index.decodedName.c_str(), missing, rebuilt);
    // For 62000 bytes the bound is 62000 / 620 = 100, so the warning starts at 101 missing lines.
    if (!options.sysop && missing > state.index.size / 620)
        std::printf("WARNING: over 10%% of the lines are corrupted. Check the terminal program's"
                    " settings (8 bits, no parity, no line length limit).\n");
    std::printf("Send the error report '%s' to the sender for a correction file.\n",
                names.work(".err").c_str());
}

// After a pass with lines still missing: corrections where there are any, then the file
// whole, or the index and error report written anew.
int settle(const Options& options, const SetNames& names, SetState& state, MetaFile& meta,
           bool firstRun, unsigned rebuilt) {
    // Expects the lines read so far to be flushed by the caller, except that finishWhole flushes
    // again by itself.
    if (missingCount(state.index) == 0) return finishWhole(options, names, state, meta);
    // Index and report are written before any correction file is tried, so they are there even
    // when a correction file stops the run.
    if (firstRun) {
        reportMissing(options, names, state, rebuilt);
        if (!writeWorkFiles(options, names, state)) return exitFailed;
        // The parts can go although lines are missing: their good lines are in the flushed
        // metafile and the index just written says which are not.
        if (options.deleteObsolete)
            for (unsigned part = 1; part <= partCount(state.index); ++part)
                ::unlink(names.partPath(part, partCount(state.index)).c_str());
    }
    const CorrectionPass pass = applyCorrections(options, names, state, meta);
    // The index on disk is not renewed here, so lines taken earlier in this pass still count as
    // missing in the next run and can be taken again.
    if (pass.stop != exitOk) return pass.stop;
    if (!pass.found) return exitReportWritten;
    if (missingCount(state.index) == 0) return finishWhole(options, names, state, meta);
    // The metafile is flushed first, so that the index does not claim lines that were never
    // written.
    if (!meta.flush() || !writeWorkFiles(options, names, state)) return exitFailed;
    std::printf("%zu lines still missing after the corrections.\n", missingCount(state.index));
    return exitIncomplete;
}

// Part 1 has been read by decodeFirstRun, so a set of one part does nothing here. Any status but
// exitOk ends the first run, and NewMetaFile then removes the metafile.
int readOtherParts(const Options& options, const SetNames& names, SetState& state, MetaFile& meta,
                   unsigned& rebuilt) {
    const unsigned count = partCount(state.index);
    for (unsigned part = 2; part <= count; ++part) {
        const std::string path = names.partPath(part, count);
        PartFile file(path);
        // The flags of an absent part simply stay set, so all its lines end up in the error
        // report.
        if (file.fd < 0 && options.sysop) {
            std::printf("'%s' not found: all its lines are missing.\n", path.c_str());
            continue;
        }
        if (file.fd < 0) {
            std::printf("'%s' not found. All parts are needed to decode. Break.\n", path.c_str());
            return exitNotFound;
        }
        const StartResult start = readStart(file.reader);
        if (start.status != StartStatus::ok) return startFailure(start.status, path);
        // Both checks come before takeLines, so nothing of a foreign or misplaced part reaches the
        // metafile.
        if (!sameSet(start.start, state.index)) return startFailure(StartStatus::corrupted, path);
        if (start.start.part != part) {
            std::printf("'%s' holds part %u; part %u was expected. Break.\n", path.c_str(),
                        start.start.part, part);
            return exitWrongPart;
        }
        rebuilt += takeLines(file, part, state, meta);
    }
    return exitOk;
}

int decodeFirstRun(const Options& options, SetNames& names) {
    // STEM.p01 is tried first and STEM.7pl only without it. The name found is kept in firstPart,
    // so partPath later gives the file that was really read.
    for (const char* extension : {".p01", ".7pl"})
        if (names.firstPart.empty() && entryExists(names.prefix + extension))
            names.firstPart = names.prefix + extension;
    if (names.firstPart.empty()) {
        std::printf("'%s.7pl' or '%s.p01' not found. Break.\n", names.prefix.c_str(),
                    names.prefix.c_str());
        return exitNotFound;
    }
    PartFile first(names.firstPart);
    if (first.fd < 0) {
        std::printf("Cannot read '%s': %s. Break.\n", names.firstPart.c_str(),
                    std::strerror(errno));
        return exitNotFound;
    }
    const StartResult start = readStart(first.reader);
    if (start.status != StartStatus::ok) return startFailure(start.status, names.firstPart);
    if (start.start.part != 1) return startFailure(StartStatus::corrupted, names.firstPart);
    std::optional<std::string> longName;
    // The name line follows the start line and has to be read off before the code lines, whether
    // or not it can be used.
    if (start.start.nameLine) {
        longName = readNameLine(first.reader);
        if (!longName) std::printf("The long file name is damaged; the short one is used.\n");
    }

    SetState state;
    SetIndex& index = state.index;
    // Lower case, because sameSet and the correction files compare against it in that form.
    index.headerName = lowerCase(start.start.name);
    index.decodedName = decodedNameFor(longName.value_or(""), start.start.name);
    index.lines = start.start.lines;
    index.size = start.start.size;
    // Every line starts as missing, and takeLines clears the flags one by one; a line that never
    // arrives needs no further handling.
    index.missing.assign(fileLines(index.size), true);
    std::printf("Decoding '%s': %u part(s), %llu bytes.\n", index.decodedName.c_str(),
                start.start.count, static_cast<unsigned long long>(index.size));

    MetaFile meta(index.size);
    // Set up before the file is created, so each return from here until keep is set removes it
    // again.
    NewMetaFile created{names.work(".7mf")};
    if (!meta.create(created.path)) {
        std::printf("Cannot create '%s': %s. Break.\n", created.path.c_str(), std::strerror(errno));
        if (errno == EEXIST || errno == ELOOP) created.keep = true; // not ours to remove
        return exitFailed;
    }
    unsigned rebuilt = takeLines(first, 1, state, meta);
    if (const int status = readOtherParts(options, names, state, meta, rebuilt); status != exitOk)
        return status;
    if (!meta.flush()) {
        std::printf("Cannot write '%s': %s. Break.\n", created.path.c_str(), std::strerror(errno));
        return exitFailed;
    }
    // From here the metafile has to survive: settle either renames it or writes the index that a
    // later run needs with it.
    created.keep = true;
    return settle(options, names, state, meta, true, rebuilt);
}

// The state of an earlier run from its index; false, with a message, when there is none.
bool loadIndex(const SetNames& names, SetState& state, const char* advice) {
    // An unreadable index and one that does not parse are treated alike. The advice is put into
    // the middle of the message, so it brings its own punctuation.
    const auto bytes = readSmallFile(names.work(".7ix"), indexLimit);
    auto index = bytes ? parseIndex(*bytes) : std::nullopt;
    if (!index) {
        std::printf("'%s' not found or damaged%s. Break.\n", names.work(".7ix").c_str(), advice);
        return false;
    }
    state.index = std::move(*index);
    // A later run knows the time from the index, so a new error report can carry it even when no
    // part is read.
    state.stamp = state.index.stamp;
    return true;
}

// A later run: the metafile is there, so lines come from parts received since and from
// correction files.
int decodeLaterRun(const Options& options, const SetNames& names) {
    SetState state;
    if (!loadIndex(names, state, ", though the metafile is there (delete it to decode afresh)"))
        return exitNotFound;
    // The expected size comes from the index, which therefore has to be loaded first.
    MetaFile meta(state.index.size);
    if (!meta.open(names.work(".7mf"))) {
        std::printf("'%s' does not fit its index. Break.\n", names.work(".7mf").c_str());
        return exitFailed;
    }
    const unsigned count = partCount(state.index);
    bool found = false;
    for (unsigned part = 1; part <= count; ++part) {
        // Complete parts are not even opened, so their files may be gone.
        if (missingInPart(state.index, part) == 0) continue;
        const std::string path = names.partPath(part, count);
        PartFile file(path);
        // An absent part is normal here, unlike in the first run, and is passed over without a
        // message.
        if (file.fd < 0) continue;
        // Set once a file opens, even if it is then left out: the message below is for runs that
        // had nothing to look at.
        found = true;
        const StartResult start = readStart(file.reader);
        if (start.status != StartStatus::ok || !sameSet(start.start, state.index) ||
            start.start.part != part) {
            std::printf("'%s' is not part %u of this file; left out.\n", path.c_str(), part);
            continue;
        }
        // Read only to get past it to the code lines; the decoded name stays the one in the index.
        if (part == 1 && start.start.nameLine) readNameLine(file.reader);
        takeLines(file, part, state, meta);
        std::printf("'%s': %zu lines still missing.\n", path.c_str(),
                    missingInPart(state.index, part));
    }
    if (!found && !correctionFilesPresent(names)) {
        std::printf("None of the files that could fill the %zu missing lines was found.\n",
                    missingCount(state.index));
        return exitNotFound;
    }
    // The lines must be in the metafile before the index below stops listing them as missing.
    if (!meta.flush()) return exitFailed;
    if (missingCount(state.index) == 0) return finishWhole(options, names, state, meta);
    // Written here because settle, when it is not the first run, writes these files only after
    // corrections were found.
    if (!writeWorkFiles(options, names, state)) return exitFailed;
    // The count of rebuilt lines is shown in the first run only, so 0 does no harm.
    return settle(options, names, state, meta, false, 0);
}

} // namespace

// The path as given is the prefix of the part files: "in/test" leads to "in/test.p01". firstPart
// stays empty until decodeFirstRun finds the file.
SetNames setNames(const std::string& stemPath) {
    return {stemPath, std::string(baseName(stemPath)), {}};
}

// The name found for part 1 goes before the rules. Otherwise a single part is STEM.7pl, and the
// numbers of a larger set are hexadecimal: part 10 is .p0a and part 16 is .p10.
std::string SetNames::partPath(unsigned part, unsigned count) const {
    if (part == 1 && !firstPart.empty()) return firstPart;
    if (count == 1) return prefix + ".7pl";
    char extension[8];
    std::snprintf(extension, sizeof extension, ".p%02x", part & 0xFFu);
    return prefix + extension;
}

// Parts count from 1. With 150 lines in the file and 70 per part, parts 1 and 2 have 70, part 3
// has 10 and part 4 has 0.
unsigned partLines(const SetIndex& index, unsigned part) {
    const std::size_t lines = fileLines(index.size);
    const std::size_t first = static_cast<std::size_t>(part - 1) * index.lines;
    // Also keeps the subtraction below from wrapping round.
    if (first >= lines) return 0;
    return static_cast<unsigned>(std::min<std::size_t>(index.lines, lines - first));
}

// Makes a name from a header or report usable without leaving the folder: "a/b" becomes "a_b",
// ".." becomes "_.." and an empty name "_".
std::string plainFileName(std::string name) {
    for (char& c : name)
        if (c == '/' || c == '\\' || c == '\0') c = '_';
    if (name.empty() || name == "." || name == "..") name = "_" + name;
    return name;
}

// A usable long name is taken unchanged, the header name in lower case. Only directories are
// avoided, so "test" becomes "test_" beside a folder of that name; an ordinary file is left for
// the rename to replace.
std::string decodedNameFor(const std::string& longName, const std::string& headerName) {
    if (plainName(longName)) return longName;
    std::string name = plainFileName(lowerCase(headerName));
    while (isDirectory(name))
        name += '_';
    return name;
}

// Files that are not there are passed over, so it does not matter which of them the set ever had.
void deleteObsolete(const SetNames& names, unsigned count) {
    for (unsigned part = 1; part <= count; ++part)
        ::unlink(names.partPath(part, count).c_str());
    ::unlink(names.work(".cor").c_str());
    ::unlink(names.work(".err").c_str());
    // Covers .c01 to .c99 and .e01 to .e99. Gaps are allowed, but eleven absent numbers in a row
    // end the search: with .c01 and .c09 there, the last one tried is .c20.
    for (const char letter : {'c', 'e'}) {
        unsigned absent = 0;
        for (unsigned number = 1; number <= 99 && absent <= 10; ++number) {
            char extension[8];
            std::snprintf(extension, sizeof extension, ".%c%02u", letter, number);
            absent = ::unlink(names.work(extension).c_str()) == 0 ? 0 : absent + 1;
        }
    }
    std::printf("The parts, error reports and correction files of the set are deleted (-k).\n");
}

int runDecoder(const Options& options, const std::string& stemPath) {
    ::unlink(std::string(listFileName).c_str());
    SetNames names = setNames(stemPath);
    // The metafile alone decides: once it exists, the parts are used only to fill gaps, and
    // deleting it starts the decoding afresh.
    if (entryExists(names.work(".7mf"))) return decodeLaterRun(options, names);
    return decodeFirstRun(options, names);
}

// Works from the index alone; neither the metafile nor any part is opened. The index is written
// again with the same content as was read.
int runIndexReport(const Options& options, const std::string& stemPath) {
    const SetNames names = setNames(stemPath);
    SetState state;
    if (!loadIndex(names, state, "")) return exitNotFound;
    if (!writeWorkFiles(options, names, state)) return exitFailed;
    std::printf("Error report '%s' written: %zu lines missing.\n", names.work(".err").c_str(),
                missingCount(state.index));
    return exitOk;
}

// Takes lines from correction files only and does not look at the parts.
int runCorrection(const Options& options, const std::string& stemPath) {
    const SetNames names = setNames(stemPath);
    SetState state;
    if (!loadIndex(names, state, ": decode the parts first")) return exitNotFound;
    MetaFile meta(state.index.size);
    if (!meta.open(names.work(".7mf"))) {
        std::printf("'%s' is missing or does not fit its index. Break.\n",
                    names.work(".7mf").c_str());
        return exitNotFound;
    }
    // Checked here because settle would otherwise end with the status for a written report.
    if (!correctionFilesPresent(names)) {
        std::printf("'%s' not found. Break.\n", names.work(".cor").c_str());
        return exitNotFound;
    }
    // Not a first run, so settle goes straight to the corrections and either finishes the file or
    // renews the index and report.
    return settle(options, names, state, meta, false, 0);
}

} // namespace pakpost::encoder
