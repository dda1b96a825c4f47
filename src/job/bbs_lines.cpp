/*
 * Finds the lines a BBS would act on instead of storing, and makes the blanked line and its
 * warning. The checks rest on messageBreak. A file is scanned in consecutive pieces with one
 * LineStartScan carried between them, and finishLineStartScan must follow the last piece.
 */
#include "job/bbs_lines.h"

#include <algorithm>
#include <cstring>

#include "platform/ascii.h"

namespace {

constexpr char endOfFileMark = 26;

struct Beginning {
    // Must be lower case, since beginsWith folds only the line.
    std::string_view lowerText;
    std::string_view effect;
};

constexpr Beginning breakingBeginnings[] = {
    {"/ex", "would end the message"},
    {"/ab", "would cancel the message"},
};

bool beginsWith(std::string_view line, std::string_view lowerText) {
    if (line.size() < lowerText.size()) return false;
    for (std::size_t i = 0; i < lowerText.size(); ++i) {
        if (platform::asciiLower(line[i]) != lowerText[i]) return false;
    }
    return true;
}

} // namespace

std::string_view messageBreak(std::string_view line) {
    for (const Beginning& b : breakingBeginnings)
        if (beginsWith(line, b.lowerText)) return b.effect;
    if (std::find(line.begin(), line.end(), endOfFileMark) != line.end())
        return "would end the message (byte 26)";
    return {};
}

bool needsLeadingBlank(std::string_view partLine) {
    // Only the exact upper-case end line is exempt: "/ex" or "/EX " gets a blank.
    return partLine != partEndLine && !messageBreak(partLine).empty();
}

namespace {

// Enough of a line to tell it: "/EX" alone, or any longer beginning.
constexpr std::size_t headLength = partEndLine.size() + 1;

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

} // namespace

void scanLineStarts(LineStartScan& scan, std::string_view bytes) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    // Parts have LF line ends; memchr finds those fastest.
    const bool anyCr = std::memchr(at, '\r', bytes.size()) != nullptr;
    while (at < end && !scan.mayNeedBlank) {
        if (scan.pastHead) {
            at = anyCr ? std::find_if(at, end, isLineEnd)
                       : static_cast<const char*>(std::memchr(at, '\n', std::size_t(end - at)));
            // No line end in this piece: pastHead stays set, so the next piece goes on skipping.
            if (at == nullptr || at == end) break;
            scan.pastHead = false;
            scan.head.clear();
        } else if (isLineEnd(*at)) {
            // Judges a line shorter than headLength; the LF of a CR LF then judges an empty head,
            // which changes nothing.
            finishLineStartScan(scan);
            scan.head.clear();
        } else {
            scan.head += *at;
            if (scan.head.size() == headLength) {
                finishLineStartScan(scan);
                scan.pastHead = true;
            }
        }
        ++at;
    }
}

void finishLineStartScan(LineStartScan& scan) {
    if (needsLeadingBlank(scan.head)) scan.mayNeedBlank = true;
}

std::string withLeadingBlank(std::string_view line, std::size_t maxLength) {
    std::string blanked = " " + std::string(line);
    // With a limit of 255, a line of 255 characters grows to 256 and loses its last one.
    if (blanked.size() > maxLength) blanked.resize(maxLength);
    return blanked;
}

// Takes the line as it was before the blank, which would hide its beginning from messageBreak.
std::string leadingBlankWarning(int partNumber, int lineNumber, std::string_view partLine) {
    return "Warning : part " + std::to_string(partNumber) + " line " + std::to_string(lineNumber) +
           " " + std::string(messageBreak(partLine)) + "; sent with a leading blank";
}
