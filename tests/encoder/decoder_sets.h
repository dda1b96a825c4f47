// Sets of parts for the decoder's tests, written by our own encoder, and the line-by-line
// edits that damage them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include "encoder_process.h"

namespace encoderTest {

// A source file and its parts: the source in its own folder, the parts where the decoder runs.
struct EncodedSet {
    TempDir source, work;
    std::string name;
    std::string bytes;

    EncodedSet(const std::string& fileName, std::size_t size, std::vector<std::string> options,
               unsigned seed = 7)
        : name(fileName), bytes(randomBytes(size, seed)) {
        writeFile(source.path / name, bytes);
        setSampleMtime(source.path / name);
        options.insert(options.begin(), (source.path / name).string());
        const RunResult result = runEncoder(work.path, options);
        EXPECT_EQ(result.status, 0) << result.out << result.err;
    }

    fs::path part(const std::string& partName) const { return work.path / partName; }
};

inline std::vector<std::string> lines(const fs::path& path) {
    std::vector<std::string> out;
    const std::string text = readFile(path);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

inline void writeLines(const fs::path& path, const std::vector<std::string>& text,
                       const std::string& end = "\n") {
    std::string bytes;
    for (const std::string& line : text)
        bytes += line + end;
    writeFile(path, bytes);
}

inline std::time_t mtimeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mtime : -1;
}

// The set's file decoded whole under name, with the source's time, and no metafile left.
inline void expectDecoded(const EncodedSet& set, const RunResult& result, const std::string& name) {
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_TRUE(readFile(set.work.path / name) == set.bytes) << name << " differs";
    EXPECT_EQ(mtimeOf(set.work.path / name), sampleTime());
    EXPECT_FALSE(fs::exists(set.work.path / "src.7mf"));
}

// Takes out code lines of a part file: numbers count from its first code line.
inline void deleteCodeLines(const fs::path& part, std::vector<std::size_t> numbers) {
    std::vector<std::string> text = lines(part);
    const bool firstPart = part.extension() == ".p01" || part.extension() == ".7pl";
    const std::size_t first = firstPart ? 2 : 1; // after the name line in part 1
    std::sort(numbers.rbegin(), numbers.rend());
    for (std::size_t number : numbers)
        text.erase(text.begin() + static_cast<std::ptrdiff_t>(first + number));
    writeLines(part, text);
}

} // namespace encoderTest
