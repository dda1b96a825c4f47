#include "job/upload_file.h"

#include <string>
#include <string_view>

#include "job/merge_row.h"
#include "job/message_header.h"
#include "job/part_copy.h"
#include "job/part_files.h"
#include "job/report.h"
#include "job/text_utils.h"
#include "job/upload_guard.h"
#include "job/upload_hold.h"
#include "job/upload_output.h"
#include "job/upload_target.h"
#include "job/work_directory.h"
#include "platform/dos_files.h"

namespace {

// The upload file at `path`, held for the job (the encoder run took it already), and
// none of the part files; from here until it is closed a stop cuts it back to its last
// whole message.
void openGuardedUpload(platform::TextFile& upload, const std::string& path, const PartSet& set,
                       std::string_view sourceFile) {
    holdUploadFile(path, sourceFile, partBaseName(sourceFile));
    refuseJobFileAsUpload(path, set.everyPart);
    openHeldUpload(upload, path);
    guardUploadFile(upload);
}

void closeGuardedUpload(platform::TextFile& upload) {
    releaseUploadGuard();
    releaseUploadHold();
    closeUploadFile(upload);
}

} // namespace

// A part file is deleted only once its message is safely on disk: the upload file is
// written out and checked first, so a full disk stops the run with the part still there.
void assembleSinglePart(const JobSettings& settings, const PartSet& set) {
    const std::string start = startDirectory("assembleSinglePart");
    enterDirectory(settings.workDir, partsDirWarning);
    const std::string path = uploadFilePath(start, settings.outputFile);
    const std::string& partName = set.names.front();
    platform::TextFile part;
    openPartFile(part, partName);
    platform::TextFile upload;
    openGuardedUpload(upload, path, set, settings.sourceFile);
    writeMessageHeader(upload, settings, partName, "1", "1");
    PartLinesCopied copied;
    copyPartLines(part, partName, upload, nullptr, copied);
    reportLine("Merging... ok");
    reportBlankedLines(copied);
    closePartFile(part);
    secureUploadFile(upload);
    messageWhole(upload);
    closeGuardedUpload(upload);
    const std::uint16_t searchError = deletePartFile(partName);
    returnToDirectory(start, "assembleSinglePart");
    if (searchError != 0) raiseDosError(searchError);
}

void assembleParts(const JobSettings& settings, const PartSet& set) {
    const std::string start = startDirectory("assembleParts");
    enterDirectory(settings.workDir, partsDirWarning);
    const std::string countText = std::to_string(set.names.size());
    platform::TextFile upload;
    openGuardedUpload(upload, uploadFilePath(start, settings.outputFile), set, settings.sourceFile);
    MergeRow mergeRow = rememberMergeRow();
    PartLinesCopied copied;
    int number = 0;
    // The work directory is looked at once for every part's search, open and delete.
    platform::beginLookupStep();
    for (const std::string& partName : set.names) {
        ++number;
        showMerging(mergeRow, partName);
        if (!fileExists(partName)) raiseError("\xFE ERROR : file not found");
        platform::TextFile part;
        openPartFile(part, partName);
        writeMessageHeader(upload, settings, partName, std::to_string(number), countText);
        openSpinner(mergeRow);
        copied.partNumber = number;
        copyPartLines(part, partName, upload, &mergeRow, copied);
        closePartFile(part);
        secureUploadFile(upload);
        messageWhole(upload);
        const std::uint16_t searchError = deletePartFile(partName);
        if (searchError != 0) raiseDosError(searchError);
    }
    platform::endLookupStep();
    closeMergeRow(mergeRow);
    reportBlankedLines(copied);
    closeGuardedUpload(upload);
    returnToDirectory(start, "assembleParts");
}

void assembleUploadFile(const JobSettings& settings, const platform::FileStamp& encoderStart) {
    const PartSet set = findPartSet(settings, encoderStart);
    reportLine("Number of 7+ parts : " + std::to_string(set.written));
    if (set.leftovers > 0)
        reportLine("Warning : " + std::to_string(set.leftovers) +
                   " old part file(s) left in the work directory");
    if (set.problem != SetProblem::none) raiseError(partSetError(set));
    if (set.names.size() == 1)
        assembleSinglePart(settings, set);
    else
        assembleParts(settings, set);
}
