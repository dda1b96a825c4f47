#include "job/upload_target.h"

#include "job/report.h"
#include "platform/file_facts.h"

void refuseJobFileAsUpload(std::string_view uploadPath, const std::vector<std::string>& jobFiles) {
    for (const std::string& file : jobFiles)
        if (platform::sameFile(uploadPath, file))
            raiseError("\xFE ERROR : output file is a file of the job (" + std::string(uploadPath) +
                       ")");
}
