/*
 * Finds the part files of one source file and decides whether those of this run form a complete
 * set to merge. findPartSet enters the work directory, where each candidate is opened, its header
 * parsed and, if it is fresh, its lines counted; back in the start directory, choosePartSet judges
 * the collected records without opening a file. Fresh parts pass the header, file name and
 * wholeness checks before takeInOrder compares them with the lowest-numbered one. The first
 * problem met ends the judging and travels in the PartSet, from which partSetError makes the line
 * for the user.
 */
#include "job/part_set.h"

#include <algorithm>

#include "job/part_files.h"
#include "job/text_utils.h"
#include "job/work_directory.h"
#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/text_file.h"

namespace {

// Column layout of the header line.
constexpr std::string_view headerStart = " go_7+. ";
// Offsets count from 0: the number takes columns 8 to 10, " of " 11 to 14, the count 15 to 17, the
// name 19 to 30 and the size 32 to 38.
constexpr std::size_t numberAt = 8, ofAt = 11, countAt = 15, nameAt = 19, sizeAt = 32;
// headerLength is 32 + 7 + 1 = 40, so it takes in the blank after the size and one length check
// covers each index parsePartHeader uses.
constexpr std::size_t nameWidth = 12, sizeWidth = 7, headerLength = sizeAt + sizeWidth + 1;
constexpr std::size_t linesAt = 40;
constexpr std::string_view stopStart = " stop_7+. ";

// The decimal digits at `at`, all of them digits; -1 otherwise.
std::int32_t digitsAt(std::string_view line, std::size_t at, std::size_t width) {
    // The widest field has seven digits, so the value stays below 10,000,000 and cannot overflow.
    std::int32_t value = 0;
    for (char c : line.substr(at, width)) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string withoutTrailingBlanks(std::string_view text) {
    std::size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// The header of a part, and for a part of this run whether it is whole.
void readPart(FoundPart& found) {
    platform::TextFile part;
    // A part that cannot be opened, or is empty, keeps no header; if it is fresh, choosePartSet
    // reports it as unreadableHeader.
    if (platform::textReset(part, found.name) != DosError::none) return;
    std::string line;
    if (!platform::textEof(part) && platform::textReadLine(part, line, 255) == DosError::none)
        found.header = parsePartHeader(line);
    // Older parts are not read further and keep the default whole = true, which has no effect
    // because choosePartSet skips them.
    if (found.header && found.fresh) found.whole = restOfPartWhole(part, line, *found.header);
    platform::textClose(part);
}

// The code lines of the part: the header's HHHH field, 64 for each line.
std::optional<int> codeLinesOf(std::string_view headerLine) {
    // This field starts where headerLength ends, so a line that parsePartHeader accepts can still
    // be too short for it.
    if (headerLine.size() < linesAt + 5 || headerLine[linesAt - 1] != ' ' ||
        headerLine[linesAt + 4] != ' ')
        return std::nullopt;
    int value = 0;
    for (char c : headerLine.substr(linesAt, 4)) {
        const int digit = hexDigitValue(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + digit;
    }
    // 1100 is 4352 in decimal, and 4352 / 64 = 68 lines; 1101 is no multiple of 64 and is refused.
    if (value % 64 != 0) return std::nullopt;
    return value / 64;
}

// The header's last word, the encoder's mark, has a '*' for its fourth byte where the
// first part names the file on a line of its own before its code lines.
bool announcesNameLine(std::string_view headerLine) {
    constexpr std::string_view version = "(7PLUS v2.2) ";
    const std::size_t at = headerLine.find(version);
    if (at == std::string_view::npos) return false;
    const std::string_view mark = headerLine.substr(at + version.size());
    return mark.size() > 3 && mark[3] == '*';
}

bool nextLine(platform::TextFile& part, std::string& line) {
    return !platform::textEof(part) && platform::textReadLine(part, line, 255) == DosError::none;
}

bool writtenSince(std::string_view partName, const platform::FileStamp& started) {
    DosResult<platform::FileStamp> stamp = platform::modificationStamp(partName);
    // An equal stamp counts as fresh, so a part written within the same clock step as the start is
    // kept. A stamp that cannot be read makes the part a leftover.
    return stamp.ok() && stamp.value >= started;
}

void addFound(std::vector<FoundPart>& found, const std::string& pattern, bool single,
              const platform::FileStamp& started) {
    platform::SearchRec rec;
    for (DosError e = platform::findFirst(pattern, 0, rec); e == DosError::none;
         e = platform::findNext(rec)) {
        const int number = single ? 1 : partNumberOf(rec.name);
        if (number == 0) continue;
        FoundPart part{rec.name, number, single, writtenSince(rec.name, started), std::nullopt};
        readPart(part);
        found.push_back(std::move(part));
    }
}

PartSet withProblem(PartSet set, SetProblem problem, std::string part) {
    set.problem = problem;
    set.part = std::move(part);
    // A refused set offers nothing to merge, even if some parts had already been accepted;
    // everyPart and the two counters stay filled.
    set.names.clear();
    return set;
}

// A part fits when its header says what its name says, and the same count and size as
// the first part of the run.
bool fits(const FoundPart& part, const PartHeader& first) {
    // The header must be present: choosePartSet lets no part without one get this far.
    const PartHeader& h = *part.header;
    if (h.count != first.count || h.fileSize != first.fileSize) return false;
    if (part.single) return h.number == 1 && h.count == 1;
    return h.number == part.number;
}

} // namespace

std::optional<PartHeader> parsePartHeader(std::string_view line) {
    if (line.size() < headerLength || line.substr(0, headerStart.size()) != headerStart)
        return std::nullopt;
    if (line.substr(ofAt, 4) != " of " || line[countAt + 3] != ' ' || line[sizeAt - 1] != ' ' ||
        line[sizeAt + sizeWidth] != ' ')
        return std::nullopt;
    PartHeader header;
    header.number = digitsAt(line, numberAt, 3);
    header.count = digitsAt(line, countAt, 3);
    header.fileName = withoutTrailingBlanks(line.substr(nameAt, nameWidth));
    header.fileSize = digitsAt(line, sizeAt, sizeWidth);
    // A field with a non-digit arrives here as -1. That fails the tests on number and size
    // directly, and a count of -1 is below any number that passed the first test.
    if (header.number < 1 || header.count < header.number || header.fileSize < 0 ||
        header.fileName.empty())
        return std::nullopt;
    return header;
}

bool restOfPartWhole(platform::TextFile& part, std::string_view headerLine,
                     const PartHeader& header) {
    const std::optional<int> codeLines = codeLinesOf(headerLine);
    if (!codeLines) return false;
    // A buffer of its own, because headerLine is a view of the caller's line and must not be
    // overwritten.
    std::string line;
    int lines = 0;
    bool nameLine = header.number == 1 && announcesNameLine(headerLine);
    for (;;) {
        // Running out of lines, or a read error, before the stop line means the part was cut
        // short.
        if (!nextLine(part, line)) return false;
        if (line.starts_with(stopStart)) break;
        if (nameLine) {
            // Only the first line after the header can be the name line; it is skipped without
            // being counted, as the header's figure covers code lines alone.
            nameLine = false;
            continue;
        }
        ++lines;
    }
    if (lines != *codeLines || !nextLine(part, line) || line != messageTerminator) return false;
    return platform::textEof(part) && part.error == DosError::none;
}

std::string headerFileName(std::string_view sourceFile) {
    return platform::dosNameOf(sourceFile.substr(std::size_t(platform::lastSeparator(sourceFile))));
}

std::vector<FoundPart> findPartFiles(std::string_view baseName,
                                     const platform::FileStamp& started) {
    std::vector<FoundPart> found;
    addFound(found, singlePartName(baseName), true, started);
    addFound(found, std::string(baseName) + ".P??", false, started);
    return found;
}

namespace {

PartSet tally(const std::vector<FoundPart>& found) {
    PartSet set;
    for (const FoundPart& part : found) {
        set.everyPart.push_back(part.name);
        // Counted before any check, so the totals also hold for a set that is refused.
        ++(part.fresh ? set.written : set.leftovers);
    }
    return set;
}

// Parts 1 to the count of the first, each fitting with it, from this run's parts in
// number order.
PartSet takeInOrder(PartSet set, const std::vector<const FoundPart*>& ours) {
    // The list must not be empty. Its lowest-numbered part sets the count and size the others are
    // held to.
    const PartHeader& first = *ours.front()->header;
    set.count = first.count;
    int expected = 1;
    for (const FoundPart* part : ours) {
        // A number below the expected one is a duplicate: with both FILE.7PL and FILE.P01 fresh,
        // the second still has number 1 when 2 is expected.
        if (!fits(*part, first) || part->number < expected)
            return withProblem(set, SetProblem::mismatch, part->name);
        // With parts 1, 2 and 4 of 4, the loop stops at 4 while expected is 3, and 3 is reported
        // missing.
        if (part->number > expected) break;
        set.names.push_back(part->name);
        ++expected;
    }
    // No number can exceed the count, since fits ties it to the header and parsePartHeader refuses
    // a number above the count. So expected reaches count + 1 only when all parts are there.
    if (expected <= set.count) {
        set.missing = expected;
        return withProblem(set, SetProblem::gap, "");
    }
    return set;
}

} // namespace

PartSet choosePartSet(const std::vector<FoundPart>& found, std::string_view fileName) {
    PartSet set = tally(found);
    // Pointers into found, which must stay unchanged while they are in use.
    std::vector<const FoundPart*> ours;
    for (const FoundPart& part : found) {
        if (!part.fresh) continue;
        // This test comes first because the next one reads through the header.
        if (!part.header) return withProblem(set, SetProblem::unreadableHeader, part.name);
        if (part.header->fileName != fileName)
            return withProblem(set, SetProblem::mismatch, part.name);
        if (!part.whole) return withProblem(set, SetProblem::cutShort, part.name);
        ours.push_back(&part);
    }
    if (ours.empty()) return withProblem(set, SetProblem::nothingNew, "");
    // The search promises no number order, and takeInOrder relies on it.
    std::sort(ours.begin(), ours.end(),
              [](const FoundPart* a, const FoundPart* b) { return a->number < b->number; });
    return takeInOrder(set, ours);
}

std::string partSetError(const PartSet& set) {
    switch (set.problem) {
    case SetProblem::none: return "";
    case SetProblem::nothingNew: return "\xFE ERROR : shit 7plus strikes... ";
    case SetProblem::unreadableHeader: return "\xFE ERROR : no 7+ header in " + set.part;
    case SetProblem::mismatch:
        return "\xFE ERROR : " + set.part + " does not belong to this 7+ set";
    case SetProblem::gap:
        return "\xFE ERROR : 7+ part " + std::to_string(set.missing) + " of " +
               std::to_string(set.count) + " missing";
    case SetProblem::cutShort: return "\xFE ERROR : 7+ part " + set.part + " cut short";
    }
    return "";
}

PartSet findPartSet(const JobSettings& settings, const platform::FileStamp& started) {
    const std::string start = startDirectory("findPartSet");
    enterDirectory(settings.workDir, partsDirWarning);
    // The found names carry no directory, so the parts must be opened while the work directory is
    // current.
    const std::vector<FoundPart> found = findPartFiles(partBaseName(settings.sourceFile), started);
    returnToDirectory(start, "findPartSet");
    return choosePartSet(found, headerFileName(settings.sourceFile));
}
