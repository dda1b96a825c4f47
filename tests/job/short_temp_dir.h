// A fresh temporary directory whose host name is already a lower-case 8.3 name, so that
// its DOS name (as a full DOS path gives it) leads back to it alone, however many other
// scratch directories the tests running beside this one have made.
#pragma once

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

struct ShortTempDir {
    std::filesystem::path path;
    ShortTempDir() {
        std::random_device random;
        for (;;) {
            char name[16];
            std::snprintf(name, sizeof name, "pj%06x", unsigned(random() & 0xFFFFFF));
            path = std::filesystem::temp_directory_path() / name;
            if (std::filesystem::create_directory(path)) break;
        }
    }
    ~ShortTempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ShortTempDir(const ShortTempDir&) = delete;
    ShortTempDir& operator=(const ShortTempDir&) = delete;

    std::filesystem::path operator/(const std::string& name) const { return path / name; }
    std::string str() const { return path.string(); }
};
