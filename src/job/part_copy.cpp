#include "job/part_copy.h"

#include "job/dos_check.h"
#include "job/report.h"
#include "job/text_utils.h"
#include "platform/dosfs/dos_files.h"

void openPartFile(platform::TextFile& part, std::string_view partFileName) {
    stopOnDosError(platform::textReset(part, partFileName), "openPartFile");
}

void copyPartLines(platform::TextFile& part, platform::TextFile& upload, MergeRow* mergeRow) {
    for (;;) {
        platform::CopiedLines copied = platform::textCopyLines(part, upload, 255);
        if (mergeRow) turnSpinner(*mergeRow, int(copied.lines));
        stopOnDosError(copied.writeError, "writeUploadLine");
        if (copied.sourceDone) break;
    }
    // A read that failed ends the file early; it is still a failed read.
    stopOnDosError(part.error, "copyPartLines");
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
