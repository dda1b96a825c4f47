/*
 * Turns a match found by platform::sameFileAsAny into an error stop that names the upload path;
 * without a match it simply returns.
 */
#include "job/upload_target.h"

#include "job/report.h"
#include "platform/dosfs/file_facts.h"

void refuseJobFileAsUpload(std::string_view uploadPath, const std::vector<std::string>& jobFiles) {
    if (platform::sameFileAsAny(uploadPath, jobFiles))
        raiseError("\xFE ERROR : output file is a file of the job (" + std::string(uploadPath) +
                   ")");
}
