// Buffered text files as the run time gave them: lines up to 255 characters, any of
// CR LF, LF or CR ending a line, character 26 ending the file, CR LF written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dos_error.h"

namespace platform {

struct TextFile {
    int handle = -1;
    bool writing = false;
    bool atEofMark = false;
    DosError error = DosError::none; // first failure of a read or write
    std::uint32_t pos = 0, len = 0;
    char buffer[4096] = {};
};

DosError textReset(TextFile& f, std::string_view path);    // open for reading
DosError textRewrite(TextFile& f, std::string_view path);  // create or empty
// Opens for appending; when the last 128 bytes hold a character 26 the file is cut at
// the first such mark and the new text starts there.
DosError textAppend(TextFile& f, std::string_view path);
// Takes a handle open for writing as a text file written from the handle's position on.
void textWriteFrom(TextFile& f, std::uint16_t handle);
// True at the end of the file or at a character 26.
bool textEof(TextFile& f);
// Reads the next line; at most maxLength characters are kept, the rest of the line dropped.
DosError textReadLine(TextFile& f, std::string& line, std::size_t maxLength = 255);
// What one textCopyLines did: the lines it wrote whole, whether the source is done
// (its end, a character 26, or a failed read, which its error tells), and the error of
// a write that failed, which ends the copy at that line.
struct CopiedLines {
    std::uint32_t lines = 0;
    bool sourceDone = false;
    DosError writeError = DosError::none;
};
// Copies the next lines of `from` to `to` as textReadLine and textWriteLine one line at
// a time would: what is buffered, and the line that runs into the next buffer. Call it
// again until sourceDone or a writeError.
CopiedLines textCopyLines(TextFile& from, TextFile& to, std::size_t maxLength = 255);
DosError textWrite(TextFile& f, std::string_view text);
DosError textWriteLine(TextFile& f, std::string_view text);  // text and CR LF
// Writes out what is buffered; a write cut short gives DosError::diskWrite.
DosError textFlush(TextFile& f);
DosError textClose(TextFile& f);

} // namespace platform
