/*
 * Reads one part file back. readStart finds and checks the start line, readNameLine takes the long
 * name, and readCodeLines hands the code lines to a callback until the stop line. All three
 * advance the same LineReader, so they have to run in that order, and readNameLine only where a
 * name line is due, since it uses up a line. Start, stop and code lines whose check fails get one
 * try at repair; a name line gets none.
 */
#include "part_reader.h"

#include <vector>

#include "line_check.h"
#include "part_plan.h"
#include "report_text.h"

namespace pakpost::encoder {
namespace {

constexpr std::string_view startMark = " go_7+.";
constexpr std::string_view stopMark = " stop_7+";
// Skips the seven characters of the start mark and the blank after it.
constexpr std::size_t startFieldsAt = 8;
constexpr std::size_t nameLineMax = 60;

bool startsWith(std::string_view text, std::string_view head) {
    return text.substr(0, head.size()) == head;
}

std::vector<std::string_view> blankSeparated(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos) break;
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        tokens.push_back(text.substr(start, end - start));
        at = end;
    }
    return tokens;
}

// A number of at most nine digits, so nothing overflows.
std::optional<std::uint64_t> number(std::string_view text, unsigned base) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        const unsigned digit = hexDigit(c);
        // hexDigit gives 16 for a character that is no digit, so this one test refuses it in base
        // 10 and base 16 alike, along with A to F in base 10.
        if (digit >= base) return std::nullopt;
        value = value * base + digit;
    }
    return value;
}

// The count of parts and the lines of a part must fit the size, as an encoder splits it.
bool sizesAgree(const StartLine& start) {
    // Zeros go first because lines is a divisor below.
    if (start.part == 0 || start.count == 0 || start.size == 0 || start.lines == 0) return false;
    if (start.part > start.count || start.count > maxParts || start.lines > maxPartLines)
        return false;
    // Both divisions round up. With 62 bytes to a line, 100,000 bytes make 1613 lines, and at 512
    // lines a part that is 4 parts, so any other count is refused.
    const std::uint64_t fileLines = (start.size + lineBytes - 1) / lineBytes;
    return (fileLines + start.lines - 1) / start.lines == start.count;
}

// Replaces line with its repair when its check fails and one character can mend it.
void repairHeader(std::string_view& line, Line& repaired) {
    // After a repair line points into repaired, so the caller owns that buffer and must keep it as
    // long as it uses line. When no repair is found line stays as it was, and the caller has to
    // test the check again.
    if (headerCheckRight(line)) return;
    if (const auto mended = repairLine(line, LineKind::header)) {
        repaired = *mended;
        line = std::string_view(repaired.data(), repaired.size());
    }
}

} // namespace

std::optional<StartLine> parseStartLine(std::string_view line) {
    if (line.size() < startFieldsAt) return std::nullopt;
    const auto tokens = blankSeparated(line.substr(startFieldsAt, lineLength - startFieldsAt));
    // "001 of 004 NAME.EXT 0100000 8000 200 (7PLUS v2.2)" gives nine tokens, as the bracket holds
    // a blank, and the tail of the line is the tenth. Tokens 1 and 5 are not looked at.
    if (tokens.size() != 10) return std::nullopt;
    const auto part = number(tokens[0], 10);
    const auto count = number(tokens[2], 10);
    const auto size = number(tokens[4], 10);
    const auto lines = number(tokens[6], 16);
    // The tail needs four characters because its fourth one is read below.
    if (!part || !count || !size || !lines || tokens[9].size() < 4) return std::nullopt;
    StartLine start;
    start.part = static_cast<unsigned>(*part);
    start.count = static_cast<unsigned>(*count);
    start.name = std::string(tokens[3]);
    start.size = *size;
    start.lines = static_cast<unsigned>(*lines);
    start.nameLine = tokens[9][3] == '*';
    if (!sizesAgree(start)) return std::nullopt;
    return start;
}

StartResult readStart(LineReader& reader) {
    std::string_view line;
    while (reader.next(line))
        if (startsWith(line, startMark)) break;
    // The loop ends on a match or at the end of the input; this second test tells the two apart.
    if (!startsWith(line, startMark)) return {};
    Line repaired;
    repairHeader(line, repaired);
    // Comes before the check test, so that a line without these two 8-bit characters is reported
    // as stripped and not as corrupted.
    if (line.find("\xB0\xB1") == std::string_view::npos) return {StartStatus::stripped, {}};
    if (!headerCheckRight(line)) return {StartStatus::corrupted, {}};
    const auto start = parseStartLine(line);
    if (!start) return {StartStatus::corrupted, {}};
    return {StartStatus::ok, *start};
}

std::optional<std::string> readNameLine(LineReader& reader) {
    std::string_view line;
    if (!reader.next(line)) return std::nullopt;
    // A name line that begins "/EX" or "/AB" goes on air with one blank in front, so that
    // the BBS keeps it as text; without that blank it is the line the encoder wrote.
    if (!headerCheckRight(line) && line.starts_with(' ')) line.remove_prefix(1);
    if (!headerCheckRight(line)) return std::nullopt;
    // The name lies between the first two slashes, so "/Report.txt////" gives "Report.txt" and the
    // padding is ignored.
    const std::size_t first = line.find('/');
    if (first == std::string_view::npos) return std::string();
    const std::size_t end = line.find('/', first + 1);
    if (end == std::string_view::npos) return std::string();
    return std::string(line.substr(first + 1, std::min(end - first - 1, nameLineMax)));
}

std::optional<std::uint64_t> stopLineStamp(std::string_view line) {
    if (!headerCheckRight(line)) return std::nullopt;
    const std::size_t open = line.find('[');
    if (open == std::string_view::npos) return std::nullopt;
    std::uint64_t stamp = 0;
    // Read whole, however many digits; only the low 32 bits are the time.
    for (std::size_t at = open + 1; at < line.size() && hexDigit(line[at]) < 16; ++at)
        stamp = stamp << 4 | hexDigit(line[at]);
    // With no digit after the bracket this is 0, not nothing. Beyond 16 digits the first ones drop
    // out at the top, which leaves the low 32 bits intact.
    return stamp;
}

std::optional<CodeLine> readCodeLine(std::string_view line) {
    CodeLine code;
    std::optional<unsigned> number = codeLineNumber(line);
    std::optional<Line> repaired;
    if (!number) {
        repaired = repairLine(line, LineKind::code);
        if (!repaired) return std::nullopt;
        // The number is used below without another test, so this relies on repairLine returning
        // only lines whose number can be read.
        number = codeLineNumber(std::string_view(repaired->data(), repaired->size()));
        code.rebuilt = true;
    }
    code.number = *number;
    decodeCodeLine(repaired ? repaired->data() : line.data(), code.bytes);
    return code;
}

PartEnd readCodeLines(LineReader& reader, unsigned partLines, const TakeLine& take) {
    PartEnd end;
    std::optional<unsigned> last;
    std::string_view line;
    while (reader.next(line)) {
        // The mark alone ends the part. A stop line damaged beyond repair still stops the reading
        // and merely leaves the stamp empty.
        if (startsWith(line, stopMark)) {
            Line repaired;
            repairHeader(line, repaired);
            end.stamp = stopLineStamp(line);
            break;
        }
        const std::optional<CodeLine> code = readCodeLine(line);
        // Numbers arriving as 0, 1, 5, 3, 5, 6 are taken as 0, 1, 5, 6. Gaps are not reported, so
        // the caller has to notice which numbers never came.
        if (!code || code->number >= partLines || (last && code->number <= *last)) continue;
        end.rebuilt += code->rebuilt ? 1 : 0;
        last = code->number;
        // The bytes live in code, which is gone after this round, so take must copy what it wants
        // to keep.
        take(code->number, code->bytes);
    }
    return end;
}

} // namespace pakpost::encoder
