// What the targets that run the 7plus program's pieces share: a folder of their own inside the
// scratch directory to run in, emptied before each input, and the check that nothing was
// written anywhere else or as anything but a plain file.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "fuzz_check.h"

namespace fuzz {

inline const std::filesystem::path& workFolder() {
    static const std::filesystem::path work = scratchDirectory() / "work";
    return work;
}

// From LLVMFuzzerInitialize: the work folder becomes the current one, and what the program
// tells its user goes nowhere.
inline void enterWorkFolder(int* argc, char*** argv) {
    enterScratchDirectory(argc, argv);
    std::filesystem::create_directory(workFolder());
    std::filesystem::current_path(workFolder());
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
}

inline void emptyWorkFolder() {
    for (const auto& entry : std::filesystem::directory_iterator(workFolder()))
        std::filesystem::remove_all(entry.path());
}

inline void checkWrittenOnlyThere(std::string_view input) {
    for (const auto& entry : std::filesystem::directory_iterator(scratchDirectory()))
        check(entry.path() == workFolder(), "nothing is written beside the work folder", input,
              entry.path().string());
    for (const auto& entry : std::filesystem::directory_iterator(workFolder()))
        check(entry.is_regular_file() && !entry.is_symlink(), "only plain files are written", input,
              entry.path().filename().string());
}

} // namespace fuzz
