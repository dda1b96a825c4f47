// A fresh temporary directory that is the current directory of drive C: for one test.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/internal/dos_host.h"
#include "support/temp_dir.h"

class DosDirTest : public ::testing::Test {
protected:
    TempDir tmp;
    std::filesystem::path savedDirectory = std::filesystem::current_path();

    // A fresh file view, as the program's start makes it, in the temporary directory.
    void SetUp() override {
        unsetenv("PAKPOST_DRIVES");
        std::filesystem::current_path(tmp.path);
        platform::dosfs() = platform::DosfsState{};
        platform::initDrives();
    }
    void TearDown() override {
        std::filesystem::current_path(savedDirectory);
        unsetenv("PAKPOST_DRIVES");
        platform::initDrives();
    }

    // A file of the given bytes below the temporary directory, made beside the layer as
    // another program would make it, with the layer told so (as after a child's run).
    std::string make(const std::string& relative, const std::string& bytes = "x") {
        writeFile(tmp / relative, bytes);
        platform::forgetKeptListings();
        return (tmp / relative).string();
    }
    std::string makeDir(const std::string& relative) {
        std::filesystem::create_directories(tmp / relative);
        platform::forgetKeptListings();
        return (tmp / relative).string();
    }
    std::string makeProgram(const std::string& relative) {
        std::string path = make(relative, "#!/bin/sh\n");
        chmod(path.c_str(), 0755);
        return path;
    }
    std::string host(const std::string& relative) const { return (tmp / relative).string(); }
};

// Whether the temporary file system keeps user extended attributes (tmpfs before
// Linux 6.6 and some overlays do not); hidden and system bits live there.
inline bool tmpKeepsUserXattrs(const std::string& anyFile) {
    if (setxattr(anyFile.c_str(), "user.pakpost-probe", "1", 1, 0) != 0) return false;
    removexattr(anyFile.c_str(), "user.pakpost-probe");
    return true;
}
