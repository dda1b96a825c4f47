// The upload file must be a file of its own: never the file being sent, never a part.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Stops the run with an error line when the upload path leads to the same file on disk as
// one of the job's files (the source file, a part file), whatever names they go by.
void refuseJobFileAsUpload(std::string_view uploadPath, const std::vector<std::string>& jobFiles);
