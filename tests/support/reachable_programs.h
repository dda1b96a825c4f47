// The built programs where the user nobody can start them. A checkout in a directory that
// only its owner may enter (mode 0700, as /root and many home directories are) keeps
// nobody out of the build directory; the programs are then copied, once per test program,
// into a scratch directory that everyone may enter, removed at the end.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "support/as_nobody.h"
#include "support/temp_dir.h"

inline constexpr const char* copiedPrograms[] = {"pakpost", "pakpost-command", "7plus",
                                                 "pakpost-send"};

inline bool nobodyCanRun(const std::string& program) {
    return !runningAsRoot() ||
           holdsUnprivileged([&] { return access(program.c_str(), X_OK) == 0; });
}

struct ReachablePrograms {
    TempDir copies;
    std::string dir; // empty when the copies could not be made

    ReachablePrograms() {
        const std::filesystem::path build = PAKPOST_BUILD_DIR;
        if (nobodyCanRun((build / "pakpost").string())) {
            dir = build.string();
            return;
        }
        std::error_code failed;
        std::filesystem::permissions(copies.path, std::filesystem::perms(0755),
                                     std::filesystem::perm_options::replace, failed);
        for (const char* name : copiedPrograms)
            if (!failed && std::filesystem::exists(build / name))
                std::filesystem::copy_file(build / name, copies.path / name, failed);
        if (!failed && nobodyCanRun((copies.path / "pakpost").string())) dir = copies.str();
    }
};

// The directory that holds the build's programs for a run as nobody: the build directory
// itself where nobody may enter it, else the copies; empty when neither works.
inline const std::string& reachableBuildDir() {
    static const ReachablePrograms programs;
    return programs.dir;
}
