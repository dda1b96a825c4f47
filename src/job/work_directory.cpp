/*
 * Reads and changes the current directory with two ways of handling failure: reading it and going
 * back stop the run, while entering a directory only reports the warning and returns false,
 * leaving the decision to the caller.
 */
#include "job/work_directory.h"

#include "job/dos_check.h"
#include "job/report.h"
#include "platform/dosfs/dos_files.h"

std::string startDirectory(std::string_view place) {
    DosResult<std::string> current = platform::currentDirectory(0);
    stopOnDosError(current.error, place);
    return current.value;
}

bool enterDirectory(std::string_view directory, std::string_view warning) {
    if (platform::changeDirectory(directory) == DosError::none) return true;
    reportLine(warning);
    return false;
}

void returnToDirectory(std::string_view directory, std::string_view place) {
    stopOnDosError(platform::changeDirectory(directory), place);
}
