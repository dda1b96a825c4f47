/*
 * Serves both ends of a repair: the receiver fills missing lines of the metafile from correction
 * files, and the sender makes those files from an error report and the original. Receiving,
 * applyCorrections walks the numbered files and hands each to applyOne, which checks framing, CRC,
 * identity and time before takeCorrectionLines changes the metafile and the missing flags
 * together. Sending, runMakeCorrection loads the report, matches the original by size and feeds
 * re-encoded lines to a CorrectionWriter, whose finish has to be called once more after the last
 * line to write the file still held in memory.
 */
#include "correction.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos_time.h"
#include "error_report.h"
#include "exit_status.h"
#include "line_check.h"
#include "part_reader.h"
#include "posix_file.h"
#include "report_text.h"

namespace pakpost::encoder {
namespace {

constexpr std::string_view correctionHead = "7PLUS correction: ";
// Parts count from 1, so part 0 can close the list without being taken for a part with lines.
constexpr std::string_view partsEnd = " P00:";
constexpr std::size_t fileLimit = 16 * 1024 * 1024;
// A chosen part size of 5000 replaces this with (5000 / 71 - 2) * 71 = 4828; a size below 213
// leaves it as it is.
constexpr std::uint64_t defaultSplit = 9940;
constexpr unsigned lastNumber = 99; // STEM.c99

// Number 0 gives ".cor" and 7 gives ".c07". The remainder keeps the number to two digits, so the
// text fits the buffer; callers stay at or below lastNumber, since 100 would come out as ".c00".
std::string correctionSuffix(unsigned number) {
    if (number == 0) return ".cor";
    char extension[8];
    std::snprintf(extension, sizeof extension, ".c%02u", number % 100);
    return extension;
}

std::string correctionPath(const SetNames& names, unsigned number) {
    return names.work(correctionSuffix(number));
}

// "NAME SIZE LLL [T]"
struct CorrectionFacts {
    std::string name;
    // Decimal, unlike the two numbers after it, which are hexadecimal.
    std::uint64_t size = 0;
    unsigned lines = 0;
    // Up to 16 hexadecimal digits as read; applyOne cuts it to 32 bits before comparing.
    std::uint64_t stamp = 0;
};

// Runs of spaces count as one, and exactly four fields must result, so a name with a space in it
// is refused. "test.zip 70000 046 [52345678]" gives size 70000, 70 lines per part and the stamp
// 0x52345678.
std::optional<CorrectionFacts> parseFacts(std::string_view text) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Nine decimal digits at most keep std::stoull below from overflowing or throwing, and three
    // characters at least leave one digit between the brackets.
    if (fields.size() != 4 || fields[1].size() > 9 ||
        fields[1].find_first_not_of("0123456789") != std::string_view::npos ||
        fields[3].size() < 3 || fields[3].front() != '[' || fields[3].back() != ']')
        return std::nullopt;
    const auto lines = parseHex(fields[2], 3);
    const auto stamp = parseHex(fields[3].substr(1, fields[3].size() - 2), 16);
    if (!lines || !stamp) return std::nullopt;
    return CorrectionFacts{std::string(fields[0]), std::stoull(std::string(fields[1])),
                           static_cast<unsigned>(*lines), *stamp};
}

// " Pxx:" and " LNNN:" markers: the number, or nothing.
std::optional<unsigned> markerNumber(std::string_view line, char letter, std::size_t digits) {
    // Space, letter and colon are the three extra characters: " L046:" must be exactly six long
    // and gives 0x46 = 70.
    if (line.size() != digits + 3 || line[0] != ' ' || line[1] != letter || line.back() != ':')
        return std::nullopt;
    const auto number = parseHex(line.substr(2, digits), digits);
    if (!number) return std::nullopt;
    return static_cast<unsigned>(*number);
}

// The lines of one correction file that are still missing go into the metafile.
std::size_t takeCorrectionLines(const std::vector<std::string_view>& lines, std::size_t first,
                                std::size_t last, SetState& state, MetaFile& meta) {
    SetIndex& index = state.index;
    std::size_t taken = 0;
    // Empty until the first part marker, so line markers before it are skipped.
    std::optional<unsigned> part;
    for (std::size_t at = first + 1; at < last; ++at) {
        if (const auto p = markerNumber(lines[at], 'P', 2)) {
            part = p;
            continue;
        }
        const auto number = markerNumber(lines[at], 'L', 3);
        // The last test keeps the code line that must follow the marker in front of the closing
        // part line.
        if (!number || !part || *part == 0 || *part > partCount(index) || at + 1 >= last) continue;
        // Steps onto the code line, so it is used up with its marker even when it turns out
        // unreadable.
        const auto code = readCodeLine(lines[++at]);
        // The code line carries its own number, which has to agree with the marker. The last part
        // may be shorter than the others, hence the check against partLines.
        if (!code || code->number != *number || *number >= partLines(index, *part)) continue;
        const std::size_t line = static_cast<std::size_t>(*part - 1) * index.lines + *number;
        // A line already there is not overwritten, so a repeated line counts once.
        if (!index.missing[line]) continue;
        meta.put(line, code->bytes);
        index.missing[line] = false;
        ++taken;
    }
    return taken;
}

// One file: false when the run must stop, with the status in stop.
bool applyOne(const Options& options, const std::string& path, SetState& state, MetaFile& meta,
              int& stop) {
    // A file that is unreadable, malformed, damaged or meant for another original is passed over
    // with true, so the next one still gets its turn.
    const auto text = readSmallFile(path, fileLimit);
    if (!text) {
        std::printf("Cannot read '%s'; left out.\n", path.c_str());
        return true;
    }
    const std::vector<std::string_view> lines = textLines(*text);
    std::size_t first = 0;
    // Skips whatever stands before the head, such as the go_text line. With no head found, first
    // and last both end at lines.size() and the file is refused below.
    while (first < lines.size() && lines[first].substr(0, correctionHead.size()) != correctionHead)
        ++first;
    // The search starts at the head, so a closing line before it does not count.
    std::size_t last = first;
    while (last < lines.size() && lines[last] != partsEnd)
        ++last;
    const auto facts = first < lines.size() ? parseFacts(lines[first].substr(correctionHead.size()))
                                            : std::nullopt;
    if (!facts || last == lines.size()) {
        std::printf("'%s' is no 7PLUS correction file; left out.\n", path.c_str());
        return true;
    }
    const CrcState crc = checkCrcLine(lines, first, last);
    // A wrong CRC rules the file out even with -f; only an absent one can be forced.
    if (crc == CrcState::wrong) {
        std::printf("'%s' has a wrong CRC; left out.\n", path.c_str());
        return true;
    }
    if (crc == CrcState::absent && !options.force) {
        std::printf("'%s' has no CRC line; give -f to use it all the same. Break.\n", path.c_str());
        stop = exitBadCrc;
        return false;
    }
    const SetIndex& index = state.index;
    // The index keeps its name in lower case. Lines per part must agree too, because part and line
    // number are turned into a file position with that value.
    if (lowerCase(facts->name) != index.headerName || facts->size != index.size ||
        facts->lines != index.lines) {
        std::printf("'%s' is for another file (%s, %llu bytes); left out.\n", path.c_str(),
                    facts->name.c_str(), static_cast<unsigned long long>(facts->size));
        return true;
    }
    // Only the low 32 bits are the time; some encoders write more digits before them.
    const auto stamp = static_cast<std::uint32_t>(facts->stamp);
    // Zero on either side means that no time is known, so there is nothing to compare.
    if (stamp != 0 && index.stamp != 0 && stamp != index.stamp) {
        std::printf("WARNING: '%s' was made from a file of another time than the parts.%s\n",
                    path.c_str(),
                    options.force ? " Used all the same (-f)." : " Give -f to use it.");
        if (!options.force) {
            stop = exitStampsDiffer;
            return false;
        }
    }
    const std::size_t taken = takeCorrectionLines(lines, first, last, state, meta);
    std::printf("'%s': %zu lines taken, %zu still missing.\n", path.c_str(), taken,
                missingCount(state.index));
    return true;
}

// Writes the correction files one at a time: a new one is begun once the one being written
// has passed the size limit.
struct CorrectionWriter {
    std::string stem;  // lower case
    std::string facts; // "7PLUS correction: NAME SIZE LLL [T]"
    std::uint64_t limit = defaultSplit;
    // Also the number of the file being written: 0 makes STEM.cor, 1 makes STEM.c01.
    unsigned written = 0; // files done
    // Stays set once any write fails; the remaining files are still tried.
    bool failed = false;
    std::vector<std::string> covered; // the lines of the file being written that the CRC covers
    // Counts the go line and a newline per line; the CRC and stop lines are not included.
    std::uint64_t bytes = 0;
    // The part whose marker was last put in this file; empty again in a new file, so each file can
    // be read without the others.
    std::optional<unsigned> shownPart;

    std::string goLine() const { return " go_text. " + upperCase(stem) + ".COR"; }

    void add(std::string text) {
        bytes += text.size() + 1;
        covered.push_back(std::move(text));
    }

    // The go line lies outside the CRC and so is not in covered, but its bytes count towards the
    // limit.
    void begin() {
        covered.clear();
        bytes = goLine().size() + 1;
        add(facts);
        shownPart.reset();
    }

    // The first part line of a file in lower-case hexadecimal, later ones in capitals, as
    // correction files have always had them.
    void line(unsigned part, unsigned number, const Line& code) {
        // The numbers run out at .c99, which then takes the rest.
        if (covered.empty())
            begin();
        else if (bytes > limit && written < lastNumber) {
            // The size is tested before a line goes in, so with the limit at 9940 a file standing
            // at 9900 bytes still takes one more line and may end above it.
            finish();
            begin();
        }
        // An empty shownPart differs from every number, so the first line of each file gets its
        // part marker.
        if (shownPart != part) {
            char text[8];
            // After begin only the facts line is held and shownPart is empty: part 10 is then
            // written " P0a:", and " P0A:" further down the file.
            std::snprintf(text, sizeof text,
                          shownPart || covered.size() > 1 ? " P%02X:" : " P%02x:", part & 0xFFu);
            add(text);
            shownPart = part;
        }
        // Marker first, code line directly after: takeCorrectionLines reads them as a pair.
        add(" L" + hexText(number, 3) + ":");
        add(std::string(code.data(), code.size()));
    }

    // Does nothing when no line is held, so runMakeCorrection can call it without a test and a
    // report with no usable lines makes no file.
    void finish() {
        if (covered.empty()) return;
        add(std::string(partsEnd));
        // The views point into covered, so nothing may be added to it until the CRC is worked out.
        // They include the closing part line.
        const std::vector<std::string_view> views(covered.begin(), covered.end());
        std::string text = goLine() + '\n';
        for (const std::string& each : covered)
            text += each + '\n';
        text += crcLine(linesCrc(views)) + "\n stop_text.\n";
        const std::string path = stem + correctionSuffix(written);
        if (!writeWholeFile(path, text)) {
            std::printf("Cannot write '%s': %s.\n", path.c_str(), std::strerror(errno));
            failed = true;
        } else {
            std::printf("Correction file '%s' written.\n", path.c_str());
        }
        ++written;
        covered.clear();
    }
};

// The code line of a line of the original, as its part carried it.
bool originalLine(int fd, const ErrorReport& report, unsigned part, unsigned number, Line& code) {
    // The part must be at least 1, as one is subtracted from it. The buffer starts as zeros, which
    // pad a last line that the file does not fill.
    std::array<std::uint8_t, lineBytes> bytes{};
    const std::uint64_t at =
        (static_cast<std::uint64_t>(part - 1) * report.lines + number) * lineBytes;
    // A number beyond the part would otherwise fetch a line of the next part.
    if (number >= report.lines || at >= report.size) return false;
    std::size_t done = 0;
    // A read may return fewer bytes than asked for, so it is carried on from where it stopped; an
    // interrupted call is repeated.
    while (done < lineBytes) {
        const ssize_t got =
            ::pread(fd, bytes.data() + done, lineBytes - done, static_cast<off_t>(at + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    encodeCodeLine(bytes, number, code);
    return true;
}

// The original file, open for reading, when it is a regular file.
struct Original {
    int fd = -1;
    struct stat info {};
    // Also false when the file could not be opened or examined.
    bool regular = false;
    // The check is made on the open descriptor, so type and size belong to the very file that is
    // read later, even if the path is changed meanwhile.
    explicit Original(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        regular = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    }
    ~Original() {
        if (fd >= 0) ::close(fd);
    }
    // A copy would close the same descriptor a second time.
    Original(const Original&) = delete;
    Original& operator=(const Original&) = delete;
};

// An empty folder means the current one; "in" and "in/" both give "in/NAME".
std::string originalPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

} // namespace

// Looks at the same two starting points as applyCorrections, which goes on without STEM.cor but
// ends at any other gap. STEM.c02 alone is therefore not found by either.
bool correctionFilesPresent(const SetNames& names) {
    return entryExists(correctionPath(names, 0)) || entryExists(correctionPath(names, 1));
}

CorrectionPass applyCorrections(const Options& options, const SetNames& names, SetState& state,
                                MetaFile& meta) {
    CorrectionPass pass;
    for (unsigned number = 0; number <= lastNumber; ++number) {
        const std::string path = correctionPath(names, number);
        if (!entryExists(path)) {
            if (number == 0) continue; // STEM.c01 may come without STEM.cor
            break;
        }
        // Set before the file is judged, so one that is left out still counts as found.
        pass.found = true;
        if (!applyOne(options, path, state, meta, pass.stop)) break;
    }
    return pass;
}

// The caller's report is filled only when exitOk is returned.
int loadErrorReport(const std::string& path, ErrorReport& report) {
    const auto text = readSmallFile(path, fileLimit);
    if (!text) {
        std::printf("'%s' not found. Break.\n", path.c_str());
        return exitNotFound;
    }
    const auto read = parseErrorReport(*text);
    if (!read) {
        std::printf("'%s' is no 7PLUS error report. Break.\n", path.c_str());
        return exitBadCrc;
    }
    if (read->crc == CrcState::wrong) {
        std::printf("'%s' has a wrong CRC: it was damaged on the way. Break.\n", path.c_str());
        return exitBadCrc;
    }
    // Only a warning here, whereas a correction file without a CRC line needs -f.
    if (read->crc == CrcState::absent)
        std::printf("'%s' has no CRC line; it may be damaged.\n", path.c_str());
    report = read->report;
    return exitOk;
}

int runMakeCorrection(const Options& options, const std::string& reportPath,
                      const std::string& folder) {
    ErrorReport report;
    if (const int status = loadErrorReport(reportPath, report); status != exitOk) return status;
    // The report names the original; only a plain name here or in FOLDER is read.
    const std::string name =
        plainFileName(report.fullName.empty() ? lowerCase(report.headerName) : report.fullName);
    const std::string path = originalPath(folder, name);
    const Original original(path);
    if (!original.regular) {
        std::printf("The original file '%s' not found. Break.\n", path.c_str());
        return exitNotFound;
    }
    // Lines are fetched by their offset, so an original of another length cannot be the one the
    // report numbers refer to.
    if (static_cast<std::uint64_t>(original.info.st_size) != report.size) {
        std::printf("'%s' has %lld bytes; the report is for %llu. Break.\n", path.c_str(),
                    static_cast<long long>(original.info.st_size),
                    static_cast<unsigned long long>(report.size));
        return exitSizeDiffers;
    }
    CorrectionWriter writer;
    // Made a plain name, since the writer uses it directly as the start of its output paths.
    writer.stem = lowerCase(plainFileName(headerStem(report.headerName)));
    // The same four fields that parseFacts takes apart on the receiving side.
    writer.facts = std::string(correctionHead) + report.headerName + ' ' +
                   std::to_string(report.size) + ' ' + hexText(report.lines, 3) + " [" +
                   hexText(dosTimeOf(original.info.st_mtime), 8) + ']';
    // As many bytes as a part of that size holds; one too small for a part keeps the default.
    if (options.partSize && *options.partSize / 71 > 2)
        writer.limit = (*options.partSize / 71 - 2) * 71;
    std::size_t count = 0;
    for (const auto& [part, numbers] : report.parts)
        for (const unsigned number : numbers) {
            Line code;
            // Part 0 is ruled out before originalLine subtracts one from it; lines outside the
            // original are skipped and not counted.
            if (part == 0 || !originalLine(original.fd, report, part, number, code)) continue;
            writer.line(part, number, code);
            ++count;
        }
    writer.finish();
    if (writer.failed) return exitFailed;
    std::printf("%zu lines of '%s' in %u correction file(s).\n", count, path.c_str(),
                writer.written);
    return exitOk;
}

} // namespace pakpost::encoder
