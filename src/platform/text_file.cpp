// Buffered text files, as the run time's text files behaved: a line ends at CR LF, LF
// or a lone CR, character 26 ends the file, lines are written with CR LF.
#include "platform/text_file.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_files.h"

namespace platform {
namespace {

constexpr char endOfFileMark = 26;
constexpr std::uint32_t appendWindow = 128;

bool openFor(const TextFile& f, bool writing) { return f.handle >= 0 && f.writing == writing; }

// Takes an opened handle into the record, ready for reading or writing.
DosError start(TextFile& f, DosResult<std::uint16_t> opened, bool writing) {
    if (!opened.ok()) return opened.error;
    f.handle = opened.value;
    f.writing = writing;
    f.atEofMark = false;
    f.error = DosError::none;
    f.pos = f.len = 0;
    return DosError::none;
}

// Reads the next buffer of a file being read; a failed read is kept as its error.
void fill(TextFile& f) {
    f.pos = 0;
    DosResult<std::uint32_t> got = readFile(std::uint16_t(f.handle), f.buffer, sizeof f.buffer);
    if (!got.ok()) f.error = got.error;
    f.len = got.value;
}

// The next character of a file being read, or -1 at its end or after a read error.
int peek(TextFile& f) {
    if (f.pos == f.len) {
        if (f.error != DosError::none) return -1;
        fill(f);
        if (f.len == 0) return -1;
    }
    return static_cast<unsigned char>(f.buffer[f.pos]);
}

// Refills the buffer of a file being read; false at its end or after a failed read,
// from which on nothing counts as read.
bool refill(TextFile& f) {
    if (f.error != DosError::none) return false;
    fill(f);
    return f.len != 0 && f.error == DosError::none;
}

// Where the line that starts at `from` ends within the buffer: at its CR, LF or
// character 26, or at the end of what is buffered. The next CR and the next character
// 26 are remembered, so that a buffer without any is searched for them once.
struct LineEnds {
    bool searched = false;
    const char* cr = nullptr; // the end of the buffer when there is none
    const char* mark = nullptr;
};

// The next CR or character 26 from `from` on, or the end of the buffer.
const char* nextRareEnd(const TextFile& f, const char* from, LineEnds& ends) {
    const char* end = f.buffer + f.len;
    auto find = [&](char c) {
        const void* at = std::memchr(from, c, std::size_t(end - from));
        return at ? static_cast<const char*>(at) : end;
    };
    if (!ends.searched || ends.cr < from) ends.cr = find('\r');
    if (!ends.searched || ends.mark < from) ends.mark = find(endOfFileMark);
    ends.searched = true;
    return std::min(ends.cr, ends.mark);
}

const char* lineEnd(const TextFile& f, const char* from, LineEnds& ends) {
    const char* stop = nextRareEnd(f, from, ends);
    const void* lf = std::memchr(from, '\n', std::size_t(stop - from));
    return lf ? static_cast<const char*>(lf) : stop;
}

// The common lines, straight from one buffer into the other: each ends in LF before the
// next CR or character 26, is no longer than maxLength, and leaves the upload buffer
// short of full. Gives how many it copied.
std::uint32_t copyPlainLines(TextFile& from, TextFile& to, std::size_t maxLength, LineEnds& ends) {
    if (to.error != DosError::none) return 0;
    const char* in = from.buffer + from.pos;
    const char* stop = nextRareEnd(from, in, ends);
    char* out = to.buffer + to.len;
    const char* outEnd = to.buffer + sizeof to.buffer;
    std::uint32_t lines = 0;
    for (;;) {
        const void* lf = std::memchr(in, '\n', std::size_t(stop - in));
        if (!lf) break;
        auto n = std::size_t(static_cast<const char*>(lf) - in);
        if (n > maxLength || n + 2 >= std::size_t(outEnd - out)) break;
        std::memcpy(out, in, n);
        out[n] = '\r';
        out[n + 1] = '\n';
        out += n + 2;
        in += n + 1;
        ++lines;
    }
    from.pos = std::uint32_t(in - from.buffer);
    to.len = std::uint32_t(out - to.buffer);
    return lines;
}

// Cuts an existing file at the first end-of-file mark among its last 128 bytes and
// leaves the handle where new text belongs.
DosError seekAppendPoint(TextFile& f) {
    auto handle = std::uint16_t(f.handle);
    DosResult<std::uint32_t> size = seekFile(handle, 0, SeekOrigin::end);
    if (!size.ok() || size.value == 0) return size.error;
    std::uint32_t window = std::min(size.value, appendWindow);
    std::uint32_t windowStart = size.value - window;
    DosResult<std::uint32_t> at = seekFile(handle, std::int32_t(windowStart), SeekOrigin::start);
    if (!at.ok()) return at.error;
    DosResult<std::uint32_t> got = readFile(handle, f.buffer, window);
    if (!got.ok()) return got.error;
    const char* mark = static_cast<const char*>(std::memchr(f.buffer, endOfFileMark, got.value));
    if (!mark) return seekFile(handle, 0, SeekOrigin::end).error;
    at = seekFile(handle, std::int32_t(windowStart + std::uint32_t(mark - f.buffer)), SeekOrigin::start);
    if (!at.ok()) return at.error;
    return truncateFile(handle);
}

} // namespace

DosError textReset(TextFile& f, std::string_view path) { return start(f, openFile(path, OpenMode::read), false); }

DosError textRewrite(TextFile& f, std::string_view path) { return start(f, createFile(path, 0), true); }

DosError textAppend(TextFile& f, std::string_view path) {
    DosError error = start(f, openFile(path, OpenMode::readWrite), true);
    if (error != DosError::none) return error;
    error = seekAppendPoint(f);
    if (error != DosError::none) {
        closeFile(std::uint16_t(f.handle));
        f.handle = -1;
    }
    return error;
}

void textWriteFrom(TextFile& f, std::uint16_t handle) { start(f, {handle, DosError::none}, true); }

bool textEof(TextFile& f) {
    if (!openFor(f, false) || f.atEofMark) return true;
    int c = peek(f);
    if (c == endOfFileMark) f.atEofMark = true;
    return c < 0 || c == endOfFileMark;
}

DosError textReadLine(TextFile& f, std::string& line, std::size_t maxLength) {
    line.clear();
    if (!openFor(f, false)) return DosError::invalidHandle;
    while (!f.atEofMark) {
        int c = peek(f);
        if (c < 0) break;
        if (c == endOfFileMark) {
            f.atEofMark = true;
            break;
        }
        ++f.pos;
        if (c == '\n') break;
        if (c == '\r') {
            if (peek(f) == '\n') ++f.pos;
            break;
        }
        if (line.size() < maxLength) line += char(c);
    }
    return f.error;
}

// Line by line as textReadLine and textWriteLine, on the buffered bytes themselves: a
// line that runs past the buffer is gathered in `carried` while the next one is read.
CopiedLines textCopyLines(TextFile& from, TextFile& to, std::size_t maxLength) {
    CopiedLines copied;
    if (!openFor(from, false) || from.atEofMark || (from.pos == from.len && !refill(from))) {
        copied.sourceDone = true;
        return copied;
    }
    const bool writable = openFor(to, true);
    std::string carried;
    bool inLine = false; // part of the current line is in carried
    LineEnds ends;
    auto carry = [&](std::string_view text) {
        if (carried.size() < maxLength) carried.append(text.substr(0, maxLength - carried.size()));
        inLine = true;
    };
    auto writeLine = [&](std::string_view text) {
        if (inLine) {
            carry(text);
            text = carried;
        } else {
            text = text.substr(0, maxLength);
        }
        if (writable && to.error == DosError::none && to.len + text.size() + 2 < sizeof to.buffer) {
            // Room to spare: the buffer does not fill, so nothing is written out yet.
            char* at = to.buffer + to.len;
            std::memcpy(at, text.data(), text.size());
            at[text.size()] = '\r';
            at[text.size() + 1] = '\n';
            to.len += std::uint32_t(text.size() + 2);
        } else {
            copied.writeError = textWriteLine(to, text);
        }
        if (copied.writeError == DosError::none) ++copied.lines;
        carried.clear();
        inLine = false;
        return copied.writeError == DosError::none;
    };
    // The current line goes on in the next buffer; false when there is none, and then
    // what was carried is the file's last line.
    auto nextBuffer = [&] {
        if (refill(from)) {
            ends = LineEnds{};
            return true;
        }
        copied.sourceDone = true;
        if (from.error == DosError::none) writeLine({});
        return false;
    };
    while (from.pos < from.len) {
        if (!inLine && writable) {
            copied.lines += copyPlainLines(from, to, maxLength, ends);
            if (from.pos == from.len) break;
        }
        const char* start = from.buffer + from.pos;
        const char* end = lineEnd(from, start, ends);
        std::string_view text(start, std::size_t(end - start));
        if (end == from.buffer + from.len) {
            // The line goes on in the next buffer, or ends the file.
            carry(text);
            if (!nextBuffer()) return copied;
            continue;
        }
        from.pos = std::uint32_t(end - from.buffer);
        if (*end == endOfFileMark) {
            from.atEofMark = true;
            copied.sourceDone = true;
            if (inLine || !text.empty()) writeLine(text);
            return copied;
        }
        ++from.pos;
        if (*end == '\r') {
            if (from.pos == from.len) {
                // Whether an LF follows is in the next buffer.
                carry(text);
                text = {};
                if (!nextBuffer()) return copied;
            }
            if (from.buffer[from.pos] == '\n') ++from.pos;
        }
        if (!writeLine(text)) return copied;
    }
    return copied;
}

DosError textWrite(TextFile& f, std::string_view text) {
    if (!openFor(f, true)) return DosError::invalidHandle;
    while (!text.empty() && f.error == DosError::none) {
        std::size_t n = std::min<std::size_t>(text.size(), sizeof f.buffer - f.len);
        std::memcpy(f.buffer + f.len, text.data(), n);
        f.len += std::uint32_t(n);
        text.remove_prefix(n);
        if (f.len == sizeof f.buffer) textFlush(f);
    }
    return f.error;
}

DosError textWriteLine(TextFile& f, std::string_view text) {
    DosError error = textWrite(f, text);
    return error != DosError::none ? error : textWrite(f, "\r\n");
}

DosError textFlush(TextFile& f) {
    if (!openFor(f, true)) return DosError::invalidHandle;
    if (f.error != DosError::none || f.len == 0) return f.error;
    DosResult<std::uint32_t> written = writeFile(std::uint16_t(f.handle), f.buffer, f.len);
    if (!written.ok())
        f.error = written.error;
    else if (written.value < f.len)
        f.error = DosError::diskWrite;
    f.len = 0;
    return f.error;
}

DosError textClose(TextFile& f) {
    if (f.handle < 0) return DosError::invalidHandle;
    DosError error = f.writing ? textFlush(f) : DosError::none;
    DosError closed = closeFile(std::uint16_t(f.handle));
    f.handle = -1;
    return error != DosError::none ? error : closed;
}

} // namespace platform
