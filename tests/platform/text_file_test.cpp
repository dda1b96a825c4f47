// Buffered text files on real files: line ends, the end-of-file mark, appending and
// a full disk.
#include <string>
#include <vector>

#include "platform/dos_fixture.h"
#include "platform/dosfs/text_file.h"

using namespace platform;

namespace {

using TextFiles = DosDirTest;
using Lines = std::vector<std::string>;

// Makes a case's bytes readable in a failure message: printable ASCII stays and any other byte
// becomes \xHH, so CR shows as \x0D. The cut at 80 counts characters after that expansion, so it
// can fall inside an escape; it keeps inputs of several thousand bytes from filling the log.
std::string printable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 32 && c < 127) out += char(c);
        else out += "\\x" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
    }
    return out.size() > 80 ? out.substr(0, 80) + "..." : out;
}

// Reads a whole file as a caller would, one textReadLine for each pass. A failed open gives the
// single line "<cannot open>", which cannot be mistaken for the empty list of a file without
// lines.
Lines readLines(const std::string& path, std::size_t maxLength = 255) {
    TextFile f;
    Lines lines;
    if (textReset(f, path) != DosError::none) return {"<cannot open>"};
    // The end is asked for before each read, so an empty file, or one that begins with the mark,
    // gives no lines instead of one empty line.
    while (!textEof(f)) {
        std::string line;
        EXPECT_EQ(textReadLine(f, line, maxLength), DosError::none);
        lines.push_back(line);
    }
    textClose(f);
    return lines;
}

TEST_F(TextFiles, anyLineEndEndsALineAndCharacter26EndsTheFile) {
    struct Case {
        std::string bytes;
        Lines lines;
    };
    const std::string longLine(4095, 'x');   // its CR ends the first buffer, its LF starts the next
    // CR LF is one line end, but LF CR is two: "a\n\rb" gives "a", "" and "b". In "a\r\r\nb" the
    // first CR ends "a" and the CR LF after it ends an empty line.
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"one\x1A" "two\n", {"one"}},
        {"one\r\n\x1A" "two\n", {"one"}},
        {"\x1A", {}},
        {"", {}},
        {"no line end", {"no line end"}},
        {"\x82\xFE\xDB\xB0\x7F\t\n", {"\x82\xFE\xDB\xB0\x7F\t"}},   // bytes above 127 unchanged
        {longLine + "\r\nb", {std::string(255, 'x'), "b"}},        // the rest of a long line is dropped
    };
    for (const Case& c : cases) {
        // The file is made in lower case and opened in upper case, so each case also depends on
        // name lookup that ignores case.
        make("in.txt", c.bytes);
        EXPECT_EQ(readLines("IN.TXT"), c.lines) << printable(c.bytes);
    }
}

TEST_F(TextFiles, aLineIsCutAtTheLengthAskedFor) {
    make("in.txt", "abcdefgh\nij\n");
    // "fgh" must disappear: the call that returns "abcde" also passes over the rest of its line,
    // so the next call starts at "ij".
    EXPECT_EQ(readLines("in.txt", 5), (Lines{"abcde", "ij"}));
}

TEST_F(TextFiles, theEndOfFileMarkStaysTheEnd) {
    // The literal is split because b is a hexadecimal digit and would otherwise become part of the
    // escape.
    make("in.txt", "a\x1A" "b\n");
    TextFile f;
    ASSERT_EQ(textReset(f, "in.txt"), DosError::none);
    std::string line;
    EXPECT_EQ(textReadLine(f, line), DosError::none);
    EXPECT_EQ(line, "a");
    EXPECT_TRUE(textEof(f));
    // Reading at the end is not an error. It must still clear the string, which holds "a" from the
    // call before.
    EXPECT_EQ(textReadLine(f, line), DosError::none);
    EXPECT_EQ(line, "");
    EXPECT_TRUE(textEof(f));
    EXPECT_EQ(textClose(f), DosError::none);
}

TEST_F(TextFiles, linesAreWrittenWithCrLf) {
    TextFile f;
    ASSERT_EQ(textRewrite(f, "OUT.TXT"), DosError::none);
    // 10000 bytes are more than two 4096-byte buffers, so this one line has to leave the buffer in
    // several pieces without losing or repeating a byte.
    std::string big(10000, 'b');
    EXPECT_EQ(textWriteLine(f, "one"), DosError::none);
    // textWrite adds no line end, so the empty textWriteLine that follows completes "two" instead
    // of making a line of its own.
    EXPECT_EQ(textWrite(f, "two"), DosError::none);
    EXPECT_EQ(textWriteLine(f, ""), DosError::none);
    EXPECT_EQ(textWriteLine(f, big), DosError::none);
    EXPECT_EQ(textWriteLine(f, "\xDB\xB2\xB1\xB0 end"), DosError::none);
    EXPECT_EQ(textClose(f), DosError::none);
    EXPECT_EQ(readFile(host("OUT.TXT")), "one\r\ntwo\r\n" + big + "\r\n\xDB\xB2\xB1\xB0 end\r\n");
}

TEST_F(TextFiles, appendingCutsAtTheFirstMarkWithinTheLast128Bytes) {
    struct Case {
        std::string before, after;
    };
    // Both files are 200 bytes long, so the last 128 bytes start at offset 72. The early mark at
    // offset 10 lies before that and stays; the late one at offset 100 lies inside and is cut with
    // everything after it.
    std::string early = std::string(10, 'x') + '\x1A' + std::string(189, 'y');  // mark 190 bytes from the end
    std::string late = std::string(100, 'x') + '\x1A' + std::string(99, 'y');   // mark 100 bytes from the end
    // The third case has two marks within the range: the cut is made at the first, so "b" goes too
    // and only "a" is left.
    const Case cases[] = {
        {"old\r\n\x1A", "old\r\n"},
        {"old\r\n", "old\r\n"},
        {"a\x1A" "b\x1A", "a"},
        {early, early},
        {late, std::string(100, 'x')},
        {"", ""},
    };
    for (const Case& c : cases) {
        make("up.out", c.before);
        TextFile f;
        ASSERT_EQ(textAppend(f, "UP.OUT"), DosError::none) << printable(c.before);
        EXPECT_EQ(textWriteLine(f, "NEW"), DosError::none);
        EXPECT_EQ(textClose(f), DosError::none);
        // For the early mark all 200 old bytes must still be there, with the new line after them,
        // although a reader would stop at the mark.
        EXPECT_EQ(readFile(host("up.out")), c.after + "NEW\r\n") << printable(c.before);
    }
}

TEST_F(TextFiles, aWriteCutShortIsDiskWriteError101) {
    TextFile f;
    // On Linux this device can be opened like a file, but a write to it fails for lack of space,
    // which gives a full disk without filling one.
    ASSERT_EQ(textRewrite(f, "/dev/full"), DosError::none);
    // The line only reaches the buffer, so it succeeds; the error shows when the flush passes the
    // bytes on.
    EXPECT_EQ(textWriteLine(f, "fits in the buffer"), DosError::none);
    EXPECT_EQ(textFlush(f), DosError::diskWrite);
    // Closing reports the failure again after the flush has done so, and the file is closed all
    // the same: the same variable is opened again below.
    EXPECT_EQ(code(textClose(f)), 101);

    ASSERT_EQ(textAppend(f, "/dev/full"), DosError::none);
    // 5000 bytes do not fit in 4096, so the write itself has to empty the buffer and meets the
    // error without a flush.
    EXPECT_EQ(textWrite(f, std::string(5000, 'z')), DosError::diskWrite);   // fills the buffer
    EXPECT_EQ(textClose(f), DosError::diskWrite);
}

// The lines of a file copied one by one through textReadLine and textWriteLine: the
// written bytes, the number of lines written and the first write error.
struct Copy {
    // The copy functions leave this empty; a test that wants the bytes compared reads the output
    // file into it afterwards.
    std::string bytes;
    std::uint32_t lines = 0;
    DosError error = DosError::none;
    bool operator==(const Copy&) const = default;
};

// Gives the result that copyAtOnce is measured against. The output must be read only after the
// return, because closing writes out what is still buffered.
Copy copyLineByLine(const std::string& in, const std::string& out, std::size_t maxLength) {
    TextFile from, to;
    Copy copy;
    EXPECT_EQ(textReset(from, in), DosError::none);
    EXPECT_EQ(textRewrite(to, out), DosError::none);
    std::string line;
    while (!textEof(from) && copy.error == DosError::none) {
        EXPECT_EQ(textReadLine(from, line, maxLength), DosError::none);
        copy.error = textWriteLine(to, line);
        // The line whose write failed is not counted, so lines is the number written before the
        // error.
        if (copy.error == DosError::none) ++copy.lines;
    }
    textClose(from);
    textClose(to);
    return copy;
}

Copy copyAtOnce(const std::string& in, const std::string& out, std::size_t maxLength) {
    TextFile from, to;
    Copy copy;
    EXPECT_EQ(textReset(from, in), DosError::none);
    EXPECT_EQ(textRewrite(to, out), DosError::none);
    for (;;) {
        // One call may stop before the source is done, so the counts are added up until the source
        // ends or a write fails. Without the check for a write error a full disk might never end
        // the loop.
        CopiedLines copied = textCopyLines(from, to, maxLength);
        copy.lines += copied.lines;
        copy.error = copied.writeError;
        if (copied.sourceDone || copied.writeError != DosError::none) break;
    }
    // CopiedLines carries the write error, so a failed read has to be looked for in the source
    // file itself.
    EXPECT_EQ(from.error, DosError::none);
    textClose(from);
    textClose(to);
    return copy;
}

// Line ends, marks and long lines placed on and around the edges of the 4096-byte buffers.
TEST_F(TextFiles, copyingLinesGivesWhatReadingAndWritingEachLineGives) {
    // The last input has lines of 600, 255 and 256 characters: far over the limit of 255, exactly
    // at it and one over.
    std::vector<std::string> inputs = {"",
                                       "\n",
                                       "\r",
                                       "\x1A",
                                       "a",
                                       "a\r\nb\rc\n\rd\n\ne\x1A"
                                       "f\n",
                                       std::string(600, 'x') + "\n" + std::string(255, 'y') + "\r" +
                                           std::string(256, 'z')};
    // Before the tail come (before - 70) + 1 + 68 bytes, so it starts at offset before - 1. For
    // the edge 4096 that is 4092 to 4096; at 4095 a CR is the last byte of the first buffer and
    // its LF the first of the second.
    for (std::size_t edge : {4096u, 8192u})
        for (std::size_t before = edge - 3; before <= edge + 1; ++before)
            for (const char* tail :
                 {"\r\nnext\n", "\rnext", "\n\rnext", "\x1Alost\n", "\r\x1A", "\r\r\n"})
                inputs.push_back(std::string(before - 70, 'p') + "\n" + std::string(68, 'q') +
                                 tail + std::string(300, 'r') + "\n");
    for (const std::string& input : inputs)
        for (std::size_t maxLength : {std::size_t(255), std::size_t(5)}) {
            make("in.txt", input);
            Copy expected = copyLineByLine("IN.TXT", "ONE.TXT", maxLength);
            expected.bytes = readFile(host("ONE.TXT"));
            Copy copied = copyAtOnce("IN.TXT", "ALL.TXT", maxLength);
            copied.bytes = readFile(host("ALL.TXT"));
            EXPECT_TRUE(copied == expected)
                << printable(input) << " at " << maxLength << ": " << copied.lines << " lines, "
                << expected.lines << " expected";
        }
}

// A full disk stops the copy at the line whose write found it full, as line by line.
TEST_F(TextFiles, aCopyOntoAFullDiskStopsAtTheLineThatDidNotFit) {
    // The lengths run from 0 to 96 and start over. With CR LF the output is 14604 bytes, more than
    // three buffers, so the device is written to well before the input ends.
    std::string input;
    for (int i = 0; i < 300; ++i)
        input += std::string(std::size_t(i % 97), 'L') + "\n";
    make("in.txt", input);
    Copy expected = copyLineByLine("IN.TXT", "/dev/full", 255);
    Copy copied = copyAtOnce("IN.TXT", "/dev/full", 255);
    // Without this check two copies that both missed the error would be equal and pass.
    EXPECT_EQ(expected.error, DosError::diskWrite);
    EXPECT_TRUE(copied == expected) << copied.lines << " lines, " << expected.lines << " expected";
}

TEST_F(TextFiles, openingFailuresAndMisuseGiveDosErrorCodes) {
    TextFile f;
    EXPECT_EQ(textReset(f, "MISSING.TXT"), DosError::fileNotFound);
    // Appending does not create a missing file, unlike textRewrite.
    EXPECT_EQ(textAppend(f, "MISSING.TXT"), DosError::fileNotFound);
    EXPECT_EQ(textRewrite(f, "NOWHERE\\OUT.TXT"), DosError::pathNotFound);
    makeDir("sub");
    EXPECT_EQ(textRewrite(f, "SUB"), DosError::accessDenied);
    // With the backslash at its end the name is a path without a file name, so the answer differs
    // from the one for the directory itself.
    EXPECT_EQ(textRewrite(f, "SUB\\"), DosError::pathNotFound);
    ASSERT_EQ(textRewrite(f, "OUT.TXT"), DosError::none);
    std::string line;
    // The file is open, but for writing; reading from it gives the same code as using a closed
    // file.
    EXPECT_EQ(textReadLine(f, line), DosError::invalidHandle);
    EXPECT_EQ(textClose(f), DosError::none);
    EXPECT_EQ(textWrite(f, "x"), DosError::invalidHandle);
    EXPECT_EQ(textClose(f), DosError::invalidHandle);
}

} // namespace
