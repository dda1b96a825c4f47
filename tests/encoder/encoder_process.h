#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace encoderTest {

namespace fs = std::filesystem;

// A fresh directory, removed with everything in it at the end of the test.
struct TempDir {
    fs::path path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

struct RunResult {
    int status = -1; // exit status, or -1 when the child did not exit normally
    std::string out;
    std::string err;
};

// The built 7plus started as a child process in cwd, with TZ=UTC so the stop-line time is
// fixed; the test may act on the directory while it runs.
struct EncoderChild {
    TempDir capture; // its standard output and error
    pid_t pid = -1;
    EncoderChild(const fs::path& cwd, const std::vector<std::string>& args);
    RunResult wait();
};

// Starts the encoder and waits for it.
RunResult runEncoder(const fs::path& cwd, const std::vector<std::string>& args);

std::string readFile(const fs::path& path);
void writeFile(const fs::path& path, const std::string& bytes);

// 1995-03-05 14:07:00 UTC, the time the expected parts were written with.
std::time_t sampleTime();
void setSampleMtime(const fs::path& path);

// Names of everything in dir, sorted.
std::vector<std::string> fileNames(const fs::path& dir);

// Bytes of a repeatable pseudo-random file.
std::string randomBytes(std::size_t size, unsigned seed);

// Every file of expected is in actual with the same bytes, and nothing else is; a
// difference names the first byte and line that differ.
void expectSameFiles(const fs::path& expected, const fs::path& actual);

// A test name in the style of the others: the folder "five-parts" runs as FiveParts.
std::string folderTestName(const std::string& folder);

} // namespace encoderTest
