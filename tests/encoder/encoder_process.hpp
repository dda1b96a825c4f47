#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace encoder_test {

namespace fs = std::filesystem;

// A fresh directory, removed with everything in it at the end of the test.
struct TempDir {
    fs::path path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
};

struct RunResult {
    int status = -1; // exit status, or -1 when the child did not exit normally
    std::string out;
    std::string err;
};

// Runs the built 7plus as a child process in cwd, with TZ=UTC so the stop-line time is fixed.
RunResult run_encoder(const fs::path &cwd, const std::vector<std::string> &args);

std::string read_file(const fs::path &path);
void write_file(const fs::path &path, const std::string &bytes);

// 1995-03-05 14:07:00 UTC, the time the expected parts were written with.
void set_sample_mtime(const fs::path &path);

// Names of everything in dir, sorted.
std::vector<std::string> file_names(const fs::path &dir);

// Bytes of a repeatable pseudo-random file.
std::string random_bytes(std::size_t size, unsigned seed);

} // namespace encoder_test
