#include "job/part_copy.h"

#include "job/bbs_lines.h"
#include "job/dos_check.h"
#include "job/report.h"
#include "job/text_utils.h"
#include "job/upload_output.h"
#include "platform/dos_files.h"

void openPartFile(platform::TextFile& part, std::string_view partFileName) {
    stopOnDosError(platform::textReset(part, partFileName), "openPartFile");
}

namespace {

constexpr std::size_t maxLineLength = 255;

// Whether the part file may hold a line that needs a blank; a file that cannot be read
// here may, and the copy then finds out.
bool partMayNeedBlanks(std::string_view partFileName) {
    const DosResult<std::uint16_t> opened =
        platform::openFile(partFileName, platform::OpenMode::read);
    if (!opened.ok()) return true;
    LineStartScan scan;
    char buffer[4096];
    for (;;) {
        const DosResult<std::uint32_t> got =
            platform::readFile(opened.value, buffer, sizeof buffer);
        if (!got.ok()) scan.mayNeedBlank = true;
        if (!got.ok() || got.value == 0 || scan.mayNeedBlank) break;
        scanLineStarts(scan, std::string_view(buffer, got.value));
    }
    finishLineStartScan(scan);
    platform::closeFile(opened.value);
    return scan.mayNeedBlank;
}

// A buffer of lines at a time, the spinner turned once for them.
void copyPlainly(platform::TextFile& part, platform::TextFile& upload, MergeRow* mergeRow) {
    for (;;) {
        platform::CopiedLines copied = platform::textCopyLines(part, upload, maxLineLength);
        if (mergeRow) turnSpinner(*mergeRow, int(copied.lines));
        stopOnDosError(copied.writeError, "writeUploadLine");
        if (copied.sourceDone) break;
    }
}

// A line at a time, each looked at; the spinner turned once for each buffer's worth.
void copyWithBlanks(platform::TextFile& part, platform::TextFile& upload, MergeRow* mergeRow,
                    PartLinesCopied& copied) {
    constexpr int linesPerTurn = 64;
    int unshown = 0;
    std::string line;
    for (int number = 1; !platform::textEof(part); ++number) {
        if (platform::textReadLine(part, line, maxLineLength) != DosError::none) break;
        if (needsLeadingBlank(line)) {
            copied.blanked.push_back({copied.partNumber, number, line});
            line = withLeadingBlank(line, maxLineLength);
        }
        writeUploadLine(upload, line);
        if (mergeRow && ++unshown == linesPerTurn) {
            turnSpinner(*mergeRow, unshown);
            unshown = 0;
        }
    }
    if (mergeRow) turnSpinner(*mergeRow, unshown);
}

} // namespace

void copyPartLines(platform::TextFile& part, std::string_view partFileName,
                   platform::TextFile& upload, MergeRow* mergeRow, PartLinesCopied& copied) {
    if (partMayNeedBlanks(partFileName))
        copyWithBlanks(part, upload, mergeRow, copied);
    else
        copyPlainly(part, upload, mergeRow);
    // A read that failed ends the file early; it is still a failed read.
    stopOnDosError(part.error, "copyPartLines");
}

void reportBlankedLines(const PartLinesCopied& copied) {
    for (const BlankedLine& b : copied.blanked)
        reportLine(leadingBlankWarning(b.partNumber, b.lineNumber, b.text));
}

void closePartFile(platform::TextFile& part) {
    stopOnDosError(platform::textClose(part), "closePartFile");
}

std::uint16_t deletePartFile(std::string_view partFileName) {
    const SearchAnswer search = fileExists(partFileName);
    if (!search) return search.error;
    stopOnDosError(platform::deleteFile(partFileName), "deletePartFile");
    return 0;
}
