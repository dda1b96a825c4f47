#include "job/upload_file.h"

#include <string>

#include "job/merge_row.h"
#include "job/message_header.h"
#include "job/part_copy.h"
#include "job/part_files.h"
#include "job/report.h"
#include "job/settings.h"
#include "job/text_utils.h"
#include "job/upload_output.h"
#include "job/work_directory.h"

// A part file is deleted only once its message is safely on disk: the upload file is
// written out and checked first, so a full disk stops the run with the part still there.
void assembleSinglePart(std::string_view baseName) {
    const std::string start = startDirectory("assembleSinglePart");
    enterDirectory(jobSettings().workDir, partsDirWarning);
    const std::string path = uploadFilePath(start, jobSettings().outputFile);
    const std::string partName = singlePartName(baseName);
    platform::TextFile part;
    openPartFile(part, partName);
    platform::TextFile upload;
    openUploadFile(upload, path);
    writeMessageHeader(upload, partName, "1", "1");
    copyPartLines(part, upload, nullptr);
    reportLine("Merging... ok");
    closePartFile(part);
    secureUploadFile(upload);
    closeUploadFile(upload);
    const std::uint16_t searchError = deletePartFile(partName);
    returnToDirectory(start, "assembleSinglePart");
    if (searchError != 0) raiseDosError(searchError);
}

void assembleParts(std::string_view baseName, int partCount) {
    const std::string start = startDirectory("assembleParts");
    enterDirectory(jobSettings().workDir, partsDirWarning);
    const std::string countText = std::to_string(partCount);
    platform::TextFile upload;
    openUploadFile(upload, uploadFilePath(start, jobSettings().outputFile));
    MergeRow mergeRow = rememberMergeRow();
    for (int number = 1; number <= partCount; ++number) {
        const std::string partName = numberedPartName(baseName, number);
        showMerging(mergeRow, partName);
        if (!fileExists(partName)) raiseError("\xFE ERROR : file not found");
        platform::TextFile part;
        openPartFile(part, partName);
        writeMessageHeader(upload, partName, std::to_string(number), countText);
        openSpinner(mergeRow);
        copyPartLines(part, upload, &mergeRow);
        closePartFile(part);
        secureUploadFile(upload);
        const std::uint16_t searchError = deletePartFile(partName);
        if (searchError != 0) raiseDosError(searchError);
    }
    closeMergeRow(mergeRow);
    closeUploadFile(upload);
    returnToDirectory(start, "assembleParts");
}

void assembleUploadFile() {
    const std::string baseName = partBaseName(jobSettings().sourceFile);
    const int partCount = countParts(baseName);
    reportLine("Number of 7+ parts : " + std::to_string(partCount));
    if (partCount == 1)
        assembleSinglePart(baseName);
    else
        assembleParts(baseName, partCount);
    if (partCount == 0) raiseError("\xFE ERROR : shit 7plus strikes... ");
}
