/*
 * Runs the encoder binary as a child process in a chosen folder, hands its exit status and output
 * back to the test, and supplies the files, bytes and times such tests compare. The constructor of
 * EncoderChild prepares arguments and environment and forks; the child sends its output to files
 * in the capture folder, and wait() reads them once the child has ended. runEncoder joins the two
 * steps, while a test that must act during the run holds the EncoderChild and calls wait() itself.
 */
#include "encoder_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace encoderTest {
namespace {

// Everything the child needs is built before fork, so the child only calls async-safe functions.
std::vector<std::string> childEnvironment() {
    // Any TZ already set is dropped first, so the list holds one value for it. The "=" in the
    // comparison keeps names such as TZDIR.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string_view(*e).substr(0, 3) != "TZ=") env.emplace_back(*e);
    env.emplace_back("TZ=UTC");
    return env;
}

// The result points into the strings, so they must outlive it and stay unchanged. execve needs the
// closing null to find the end.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

[[noreturn]] void execChild(const fs::path& cwd, const fs::path& out, const fs::path& err,
                            char** argv, char** envp) {
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The output files are opened before chdir, so a relative path would still mean the parent's
    // folder. Failures here give 126 and a failed execve 127; _exit keeps the child from flushing
    // buffers copied from the test process.
    if (outFd < 0 || errFd < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0 ||
        ::chdir(cwd.c_str()) != 0)
        ::_exit(126);
    ::execve(ENCODER_PATH, argv, envp);
    ::_exit(127);
}

} // namespace

TempDir::TempDir() {
    // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
    // string.
    std::string pattern = (fs::temp_directory_path() / "encoder_test.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

EncoderChild::EncoderChild(const fs::path& cwd, const std::vector<std::string>& args) {
    std::vector<std::string> argvStrings{ENCODER_PATH};
    // Both string lists are complete before pointers are taken, since growing a vector can move
    // its strings.
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<std::string> envStrings = childEnvironment();
    std::vector<char*> argv = pointers(argvStrings);
    std::vector<char*> envp = pointers(envStrings);
    pid = ::fork();
    if (pid == 0)
        execChild(cwd, capture.path / "stdout", capture.path / "stderr", argv.data(), envp.data());
}

RunResult EncoderChild::wait() {
    int waitStatus = 0;
    RunResult result;
    // A failed fork, a failed wait or a death by signal leaves the status at -1. The test for pid
    // > 0 matters because waitpid(-1) would wait for any child.
    if (pid > 0 && ::waitpid(pid, &waitStatus, 0) == pid && WIFEXITED(waitStatus))
        result.status = WEXITSTATUS(waitStatus);
    pid = -1;
    result.out = readFile(capture.path / "stdout");
    result.err = readFile(capture.path / "stderr");
    return result;
}

RunResult runEncoder(const fs::path& cwd, const std::vector<std::string>& args) {
    return EncoderChild(cwd, args).wait();
}

std::string readFile(const fs::path& path) {
    // A file that cannot be opened reads as an empty string, with no error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::time_t sampleTime() {
    // tm counts years from 1900 and months from 0; timegm takes the fields as UTC whatever the
    // local zone.
    std::tm when{};
    when.tm_year = 1995 - 1900;
    when.tm_mon = 3 - 1;
    when.tm_mday = 5;
    when.tm_hour = 14;
    when.tm_min = 7;
    return ::timegm(&when);
}

void setSampleMtime(const fs::path& path) {
    const timespec times[2] = {{sampleTime(), 0}, {sampleTime(), 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

std::vector<std::string> fileNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

namespace {

void expectSameBytes(const fs::path& expected, const fs::path& actual) {
    const std::string want = readFile(expected);
    const std::string got = readFile(actual);
    // Stops at the end of the shorter text, so for "ab" and "abc" the difference is reported at
    // byte 2.
    const auto diff = std::mismatch(want.begin(), want.end(), got.begin(), got.end());
    if (diff.first == want.end() && diff.second == got.end()) return;
    const auto at = diff.first - want.begin();
    ADD_FAILURE() << actual.filename() << " differs at byte " << at << ", line "
                  << std::count(want.begin(), want.begin() + at, '\n') + 1 << " (sizes "
                  << want.size() << " and " << got.size() << ")";
}

} // namespace

void expectSameFiles(const fs::path& expected, const fs::path& actual) {
    // ASSERT leaves the function on a mismatch, so the loop only compares files present on both
    // sides.
    ASSERT_EQ(fileNames(expected), fileNames(actual));
    for (const std::string& name : fileNames(expected))
        expectSameBytes(expected / name, actual / name);
}

std::string folderTestName(const std::string& folder) {
    std::string name;
    bool wordStarts = true;
    for (char c : folder) {
        if (c == '-') {
            wordStarts = true;
            continue;
        }
        // toupper is undefined for negative values, hence the cast to unsigned char first.
        name += wordStarts ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStarts = false;
    }
    return name;
}

} // namespace encoderTest
