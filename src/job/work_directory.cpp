#include "job/work_directory.h"

#include "job/report.h"
#include "platform/dos_files.h"

std::string startDirectory(std::string_view place) {
    DosResult<std::string> current = platform::currentDirectory(0);
    if (!current.ok()) runtimeStop(code(current.error), place);
    return current.value;
}

bool enterDirectory(std::string_view directory, std::string_view warning) {
    if (platform::changeDirectory(directory) == DosError::none) return true;
    reportLine(warning);
    return false;
}

void returnToDirectory(std::string_view directory, std::string_view place) {
    DosError error = platform::changeDirectory(directory);
    if (error != DosError::none) runtimeStop(code(error), place);
}
