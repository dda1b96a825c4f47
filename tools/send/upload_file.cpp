#include "upload_file.h"

#include "job/bbs_lines.h"
#include "platform/ascii.h"

namespace pakpost::send {
namespace {

constexpr char endOfFileMark = 26;

struct Lines {
    std::vector<std::string> lines;
    int errorLine = 0;
    std::string reason;
};

// Every line must end in CR LF, the only line end the BBS stores as PAKPOST wrote it; a
// byte 26 may close the file and nothing may follow it.
Lines splitLines(std::string_view bytes) {
    Lines result;
    std::string line;
    auto fail = [&](const char* reason) {
        result.errorLine = int(result.lines.size()) + 1;
        result.reason = reason;
        return result;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == endOfFileMark) {
            if (i + 1 != bytes.size()) return fail("text after the end-of-file mark (byte 26)");
            if (!line.empty()) return fail("the last line has no CR LF line end");
            return result;
        }
        if (c == '\n') return fail("line ends in LF alone; the BBS wants CR LF");
        if (c == '\r') {
            if (i + 1 >= bytes.size() || bytes[i + 1] != '\n')
                return fail("CR without LF; the BBS wants CR LF");
            result.lines.push_back(std::move(line));
            line.clear();
            ++i;
            continue;
        }
        if (c == '\0') return fail("byte 0 in the line");
        line += c;
    }
    if (!line.empty()) return fail("the last line has no CR LF line end");
    return result;
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t')
            ++end;
        if (end > at) result.push_back(line.substr(at, end - at));
        at = end;
    }
    return result;
}

bool sameCall(std::string_view a, std::string_view b) {
    return platform::asciiUpper(a) == platform::asciiUpper(b);
}

// The message's own end: /EX alone, in any letter case. A longer line that begins with
// /EX would end the message too, but it cannot be told from a text line that happens to.
bool isEndLine(std::string_view line) { return platform::asciiUpper(line) == partEndLine; }

// The BBS reads a line in pieces of 300 bytes, the rest of a longer one as a new line; a
// PAKPOST line is never longer than this.
constexpr std::size_t longestLine = 255;

std::string tooLong(std::size_t length) {
    return "the line is " + std::to_string(length) + " bytes long, more than the " +
           std::to_string(longestLine) +
           " a message line may have (the BBS would take the rest as a line of its own)";
}

// For a subject or text line at which the BBS would stop taking the message in.
std::string breaksMessage(std::string_view line, std::string_view effect) {
    return "the line begins with " + std::string(line.substr(0, 3)) + ": the BBS " +
           std::string(effect) +
           " there and take the lines after it as commands. PAKPOST writes such a line "
           "with a blank in front; in a file from elsewhere put one blank at the start of the "
           "line (a 7PLUS decoder repairs a code line with one extra character)";
}

bool blank(std::string_view text) { return words(text).empty(); }

// This BBS reads a byte 255 at the start of a line, even a doubled one, as the start of a
// command of its own and drops the two bytes after it.
bool startsWithByte255(std::string_view line) { return !line.empty() && line[0] == '\xFF'; }

struct Reader {
    const std::vector<std::string>& lines;
    std::size_t next = 0;
    UploadCheck& check;

    bool atEnd() const { return next >= lines.size(); }
    bool atEndLine() const { return isEndLine(lines[next]); }
    int lineNumber() const { return int(next) + 1; }
    bool fail(int line, std::string reason) {
        check.errorLine = line;
        check.reason = std::move(reason);
        return false;
    }
    // The next line, checked for what no line may hold.
    bool take(std::string& line) {
        if (startsWithByte255(lines[next]))
            return fail(lineNumber(), "line begins with byte 255, whose next two bytes the "
                                      "BBS drops");
        if (lines[next].size() > longestLine)
            return fail(lineNumber(), tooLong(lines[next].size()));
        line = lines[next++];
        return true;
    }
    // The next line of the message's subject or text, which the BBS must store as text.
    bool takeText(std::string& line) {
        const int number = lineNumber();
        if (!take(line)) return false;
        const std::string_view effect = messageBreak(line);
        return effect.empty() || fail(number, breaksMessage(line, effect));
    }
};

bool readMessage(Reader& in, std::string& loginCall) {
    Message m;
    m.firstLine = in.lineNumber();
    if (!in.take(m.sendLine)) return false;
    if (!parseSendLine(m.sendLine, m.fields))
        return in.fail(m.firstLine, "not a send line (S<type> TO @ BBS < CALL)");
    if (loginCall.empty()) loginCall = m.fields.from;
    if (!sameCall(m.fields.from, loginCall))
        return in.fail(m.firstLine, "the send line is from " + m.fields.from +
                                        ", but the login call is " + loginCall);
    if (in.atEnd()) return in.fail(in.lineNumber(), "the message ends before its subject line");
    const int subjectLine = in.lineNumber();
    if (!in.takeText(m.subject)) return false;
    if (blank(m.subject))
        return in.fail(subjectLine, "empty subject: the BBS would cancel the message and take "
                                    "its text as commands");
    for (;;) {
        if (in.atEnd())
            return in.fail(m.firstLine, "the message has no /EX line before the end of the file");
        std::string line;
        if (in.atEndLine()) {
            in.take(m.endLine);
            break;
        }
        if (!in.takeText(line)) return false;
        m.body.push_back(std::move(line));
    }
    in.check.messages.push_back(std::move(m));
    return true;
}

} // namespace

bool parseSendLine(std::string_view line, SendLine& fields) {
    const std::vector<std::string_view> w = words(line);
    if (w.size() != 6 || w[0].size() != 2 || w[2] != "@" || w[4] != "<") return false;
    const char s = platform::asciiUpper(w[0][0]);
    const char type = platform::asciiUpper(w[0][1]);
    if (s != 'S' || (type != 'B' && type != 'P' && type != 'T')) return false;
    fields.type = type;
    fields.to = w[1];
    fields.at = w[3];
    fields.from = w[5];
    return true;
}

UploadCheck checkUpload(std::string_view bytes, std::string_view loginCall) {
    UploadCheck check;
    Lines split = splitLines(bytes);
    if (split.errorLine != 0) {
        check.errorLine = split.errorLine;
        check.reason = split.reason;
        return check;
    }
    if (split.lines.empty()) {
        check.errorLine = 1;
        check.reason = "the file holds no message";
        return check;
    }
    std::string call(loginCall);
    Reader in{split.lines, 0, check};
    while (!in.atEnd())
        if (!readMessage(in, call)) {
            check.messages.clear();
            return check;
        }
    return check;
}

std::size_t messageBytes(const Message& message) {
    std::size_t total = message.sendLine.size() + message.subject.size() + message.endLine.size();
    for (const std::string& line : message.body)
        total += line.size();
    return total + 2 * (message.body.size() + 3);
}

} // namespace pakpost::send
