/*
 * Builds, writes and reads the report of lines a receiver lacks. On the way out, reportOf groups
 * the index's flat list of missing lines by part and renderErrorReport turns that into text with a
 * CRC line. On the way in, parseErrorReport finds the head line, and parseFacts and parseParts
 * take the text apart in the same order. Both directions must agree on the layout and on the CRC
 * range, which runs from the head line through the "00" line.
 */
#include "error_report.h"

#include "report_text.h"

namespace pakpost::encoder {
namespace {

constexpr std::string_view reportHead = "7PLUS error report: ";
constexpr std::size_t numbersPerRow = 18;
// Ends a part's list. It cannot be mistaken for a line number: the line count itself has three hex
// digits, so the highest line number is FFE.
constexpr unsigned listEnd = 0xFFF;

// The views point into the given strings, so the vector must outlive them and stay unchanged
// meanwhile.
std::vector<std::string_view> views(const std::vector<std::string>& lines) {
    return {lines.begin(), lines.end()};
}

void appendPartLines(std::vector<std::string>& out, unsigned part,
                     const std::vector<unsigned>& missing) {
    out.push_back(hexText(part, 2));
    std::string row;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        if (!row.empty()) row += ' ';
        row += hexText(missing[i], 3);
        if ((i + 1) % numbersPerRow == 0) {
            out.push_back(row);
            row.clear();
        }
    }
    // The end mark closes the last row, or stands alone when the rows came out even: 18 missing
    // lines give one full row and then "FFF", 19 give a full row and then one number with " FFF".
    out.push_back(row.empty() ? "FFF" : row + " FFF");
}

// "NAME LLL[ /FULL/] SIZE" after the head.
bool parseFacts(std::string_view text, ErrorReport& report) {
    const std::size_t nameEnd = text.find(' ');
    if (nameEnd == std::string_view::npos || nameEnd == 0) return false;
    report.headerName = std::string(text.substr(0, nameEnd));
    text.remove_prefix(nameEnd + 1);
    const auto lines = parseHex(text.substr(0, 3), 3);
    if (!lines || text.size() < 5 || text[3] != ' ') return false;
    report.lines = static_cast<unsigned>(*lines);
    text.remove_prefix(4);
    if (text.substr(0, 1) == "/") {
        // The search starts after the opening slash and ends at slash plus blank, so a long name
        // may itself hold blanks.
        const std::size_t close = text.find("/ ", 1);
        if (close == std::string_view::npos) return false;
        report.fullName = std::string(text.substr(1, close - 1));
        text.remove_prefix(close + 2);
    }
    // At most nine digits are let through, so stoull below can neither throw nor overflow.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    report.size = std::stoull(std::string(text));
    return report.lines > 0;
}

// The part blocks from the line after the facts up to the time stamp line; false when a line
// is neither a part number nor a row of line numbers.
bool parseParts(const std::vector<std::string_view>& lines, std::size_t& at, ErrorReport& report) {
    // True between a part number and its FFF. It tells the two kinds of line apart, and a block
    // still open at the stamp line makes the report invalid.
    bool inPart = false;
    for (; at < lines.size() && lines[at].substr(0, 1) != "["; ++at) {
        const std::string_view line = lines[at];
        if (!inPart) {
            const auto part = parseHex(line, 2);
            if (!part || line.size() != 2 || *part == 0) return false;
            report.parts.push_back({static_cast<unsigned>(*part), {}});
            inPart = true;
            continue;
        }
        std::size_t start = 0;
        while (start < line.size() && inPart) {
            std::size_t end = line.find(' ', start);
            if (end == std::string_view::npos) end = line.size();
            const auto number = parseHex(line.substr(start, end - start), 3);
            // Numbers must be exactly three digits with one blank between them; a double blank
            // gives an empty number and is refused.
            if (!number || end - start != 3) return false;
            if (*number == listEnd)
                inPart = false;
            else
                report.parts.back().second.push_back(static_cast<unsigned>(*number));
            start = end + 1;
        }
    }
    return !inPart && at < lines.size();
}

} // namespace

ErrorReport reportOf(const SetIndex& index, std::uint64_t stamp) {
    ErrorReport report;
    report.headerName = upperCase(index.headerName);
    report.lines = index.lines;
    if (index.decodedName != index.headerName) report.fullName = index.decodedName;
    report.size = index.size;
    report.stamp = stamp;
    for (std::size_t line = 0; line < index.missing.size(); ++line) {
        if (!index.missing[line]) continue;
        const auto part = static_cast<unsigned>(line / index.lines + 1);
        // The index is walked in ascending order, so comparing with the last block is enough to
        // keep one block for each part.
        if (report.parts.empty() || report.parts.back().first != part)
            report.parts.push_back({part, {}});
        report.parts.back().second.push_back(static_cast<unsigned>(line % index.lines));
    }
    return report;
}

std::string renderErrorReport(const ErrorReport& report, std::string_view lineEnd,
                              const std::optional<std::string>& terminator) {
    // The lines the CRC is taken over, kept without their line ends, so the choice of lineEnd does
    // not enter into it.
    std::vector<std::string> covered;
    std::string facts =
        std::string(reportHead) + report.headerName + ' ' + hexText(report.lines, 3) + ' ';
    if (!report.fullName.empty()) facts += '/' + report.fullName + "/ ";
    covered.push_back(facts + std::to_string(report.size));
    for (const auto& [part, missing] : report.parts)
        appendPartLines(covered, part, missing);
    covered.push_back('[' + hexText(report.stamp, 1) + ']');
    covered.push_back("00");

    std::vector<std::string> lines = {" go_text. " + headerStem(report.headerName) + ".ERR"};
    lines.insert(lines.end(), covered.begin(), covered.end());
    lines.push_back(crcLine(linesCrc(views(covered))));
    lines.push_back(" stop_text.");
    if (terminator) lines.push_back(*terminator);
    std::string text;
    for (const std::string& line : lines)
        text += line + std::string(lineEnd);
    return text;
}

std::optional<ReadReport> parseErrorReport(std::string_view text) {
    const std::vector<std::string_view> lines = textLines(text);
    std::size_t first = 0;
    // Text before the head line, such as mail headers or the go_text line, is passed over.
    while (first < lines.size() && lines[first].substr(0, reportHead.size()) != reportHead)
        ++first;
    ReadReport read;
    if (first == lines.size() || !parseFacts(lines[first].substr(reportHead.size()), read.report))
        return std::nullopt;
    std::size_t at = first + 1;
    if (!parseParts(lines, at, read.report)) return std::nullopt;
    // parseParts returned true, so this line exists and begins with '['.
    const std::string_view stampLine = lines[at];
    const auto stamp = stampLine.size() > 2 && stampLine.back() == ']'
                           ? parseHex(stampLine.substr(1, stampLine.size() - 2), 16)
                           : std::nullopt;
    if (!stamp || at + 1 >= lines.size() || lines[at + 1] != "00") return std::nullopt;
    read.report.stamp = *stamp;
    // A bad or absent CRC does not refuse the report; the state is handed back for the caller to
    // judge.
    read.crc = checkCrcLine(lines, first, at + 1);
    return read;
}

} // namespace pakpost::encoder
