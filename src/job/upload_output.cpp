/*
 * Works out the upload file's path and opens, writes, flushes and closes it, turning a DOS error
 * in any of these steps into a stop that names the step. Lines may sit in a buffer until
 * secureUploadFile, so that call has to succeed before a part file is deleted.
 */
#include "job/upload_output.h"

#include "job/dos_check.h"
#include "job/report.h"
#include "job/text_utils.h"
#include "platform/dosfs/dos_files.h"

std::string uploadFilePath(std::string_view startDirectory, std::string_view outputFile) {
    if (platform::containsSeparator(outputFile)) return std::string(outputFile);
    return joinPath(startDirectory, outputFile);
}

void openUploadFile(platform::TextFile& upload, std::string_view path) {
    // Existing files are appended to, which keeps their earlier messages. openHeldUpload comes
    // here only when no file is held.
    if (fileExists(path)) {
        reportLine("Adding to : " + reportPath(path));
        stopOnDosError(platform::textAppend(upload, path), "openUploadFile");
    } else {
        reportLine("Creating : " + reportPath(path));
        stopOnDosError(platform::textRewrite(upload, path), "openUploadFile");
    }
}

void writeUploadLine(platform::TextFile& upload, std::string_view line) {
    stopOnDosError(platform::textWriteLine(upload, line), "writeUploadLine");
}

void secureUploadFile(platform::TextFile& upload) {
    stopOnDosError(platform::textFlush(upload), "secureUploadFile");
}

void closeUploadFile(platform::TextFile& upload) {
    stopOnDosError(platform::textClose(upload), "closeUploadFile");
}
