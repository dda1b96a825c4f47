// The lines a BBS does not store as message text. While it takes a message in, a line
// beginning with /EX ends the message and one beginning with /AB cancels it, in any letter
// case and whatever follows on the line, and a byte 26 anywhere in a line ends it; every
// line after that reaches the BBS as a command. The same text with one blank in front is
// stored as it is, and a 7PLUS decoder repairs a code line that carries one extra character,
// so a part's code line that begins that way goes out with a blank before it.
#pragma once

#include <string>
#include <string_view>

// What the BBS would do at the line ("would end the message"), or empty for a text line.
std::string_view messageBreak(std::string_view line);

// The line the encoder ends every part with, which is the message's end line.
inline constexpr std::string_view partEndLine = "/EX";

// Whether a line of a part file must go into the upload file with a blank in front.
bool needsLeadingBlank(std::string_view partLine);

// Looks over a part file's bytes a piece at a time for a line that needs a blank: from the
// first few characters of each line, so it may say yes for a line that needs none, never no
// for one that does.
struct LineStartScan {
    std::string head;      // the first characters of the current line
    bool pastHead = false; // the rest of the current line is skipped
    bool mayNeedBlank = false;
};
void scanLineStarts(LineStartScan& scan, std::string_view bytes);
// The file's end: its last line, if it has no line end, is looked at too.
void finishLineStartScan(LineStartScan& scan);

// The line with one blank in front, kept to `maxLength` characters.
std::string withLeadingBlank(std::string_view line, std::size_t maxLength);

// "Warning : part 3 line 118 would end the message; sent with a leading blank"
std::string leadingBlankWarning(int partNumber, int lineNumber, std::string_view partLine);
