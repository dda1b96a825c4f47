// A file or directory operation without handling of its own: its failure is the
// run-time error stop.
#pragma once

#include <string_view>

#include "job/report.h"
#include "platform/dos_error.h"

inline void stopOnDosError(DosError error, std::string_view place) {
    if (error != DosError::none) runtimeStop(code(error), place);
}
