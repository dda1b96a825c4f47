// The decoding side against runs recorded from the decoder other stations use: the same files
// written, byte for byte, the same exit status and the same file times. Each case is a folder
// holding input/, expected/, console.txt (the status) and run.txt (the command and the times).
#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>

#include "encoder_process.h"

namespace encoderTest {
namespace {

const fs::path casesDir = DECODER_SAMPLES_DIR;

std::vector<std::string> caseFolders() {
    std::vector<std::string> folders;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(casesDir, missing))
        if (fs::is_directory(entry.path() / "expected")) folders.push_back(entry.path().filename());
    std::sort(folders.begin(), folders.end());
    return folders;
}

// Where that decoder is at fault, ours does the sound thing; the case then expects this.
struct SoundResult {
    const char* folder;
    const char* why;
    int status;
    const char* expectedFrom;    // the folder whose expected/ holds the sound result
    const char* replacedName;    // and one file of it replaced ...
    const char* replacementFrom; // ... by this one, relative to the cases' folder
};

const SoundResult soundResults[] = {
    {"g-apply-cor",
     "its 64-bit build compares the whole 12-digit stamp with the 32 bits of its index and "
     "refuses its own correction file (exit 18); only the low 32 bits are the time, so ours "
     "applies it as with -f",
     0, "g-apply-cor-forced", nullptr, nullptr},
    {"f-correction-file",
     "its 64-bit build writes the stamp with stray high digits ([FE001E6570E0]), which its own "
     "decoder then refuses; ours writes the 8 digits every decoder accepts, the file that "
     "g-apply-cor-8digit applies",
     0, "f-correction-file", "sample.cor", "g-apply-cor-8digit/input/sample.cor"},
};

const SoundResult* soundResultFor(const std::string& folder) {
    for (const SoundResult& sound : soundResults)
        if (folder == sound.folder) return &sound;
    return nullptr;
}

struct Recorded {
    std::vector<std::string> args;
    std::vector<std::string> timedBefore; // input files whose time is 1995-03-05 14:07:00
    std::vector<std::string> timedAfter;
};

// run.txt: "  7plus ARGS" below the "Command" line; in the Before and After tables a row of
// size, date, time and name gives a file time that matters.
Recorded readRunText(const fs::path& path) {
    Recorded recorded;
    std::istringstream text(readFile(path));
    std::string line;
    std::vector<std::string>* timed = nullptr;
    bool commandNext = false;
    while (std::getline(text, line)) {
        std::istringstream words(line);
        std::vector<std::string> word{std::istream_iterator<std::string>(words), {}};
        if (commandNext && !word.empty() && word[0] == "7plus")
            recorded.args.assign(word.begin() + 1, word.end());
        commandNext = commandNext || line.rfind("Command", 0) == 0;
        if (line.rfind("Before", 0) == 0) timed = &recorded.timedBefore;
        if (line.rfind("After", 0) == 0) timed = &recorded.timedAfter;
        if (timed && word.size() == 4 && word[1] == "1995-03-05" && word[2] == "14:07:00")
            timed->push_back(word[3]);
    }
    return recorded;
}

int recordedStatus(const std::string& folder) {
    const std::string text = readFile(casesDir / folder / "console.txt");
    return std::stoi(text.substr(text.find_first_of("0123456789")));
}

class DecoderCase : public ::testing::TestWithParam<std::string> {};

TEST_P(DecoderCase, WritesTheRecordedFilesAndStatus) {
    const std::string folder = GetParam();
    const Recorded recorded = readRunText(casesDir / folder / "run.txt");
    ASSERT_FALSE(recorded.args.empty()) << "no command in run.txt";
    TempDir work;
    for (const auto& entry : fs::directory_iterator(casesDir / folder / "input")) {
        const fs::path copy = work.path / entry.path().filename();
        fs::copy_file(entry.path(), copy);
        fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
    }
    for (const std::string& name : recorded.timedBefore)
        setSampleMtime(work.path / name);

    TempDir expected;
    int status = recordedStatus(folder);
    fs::path expectedFrom = casesDir / folder / "expected";
    if (const SoundResult* sound = soundResultFor(folder)) {
        std::cout << "[ sound    ] " << folder << ": " << sound->why << "\n";
        status = sound->status;
        expectedFrom = casesDir / sound->expectedFrom / "expected";
    }
    fs::copy(expectedFrom, expected.path);
    if (const SoundResult* sound = soundResultFor(folder); sound && sound->replacedName) {
        fs::remove(expected.path / sound->replacedName);
        fs::copy_file(casesDir / sound->replacementFrom, expected.path / sound->replacedName);
    }

    const RunResult result = runEncoder(work.path, recorded.args);
    EXPECT_EQ(result.status, status) << result.out;
    EXPECT_EQ(result.err, "");
    expectSameFiles(expected.path, work.path);
    for (const std::string& name : recorded.timedAfter) {
        struct stat info {};
        ASSERT_EQ(::stat((work.path / name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mtime, sampleTime()) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Recorded, DecoderCase, ::testing::ValuesIn(caseFolders()),
                         [](const auto& info) { return folderTestName(info.param); });

TEST(DecoderCases, AreAllThere) { EXPECT_GE(caseFolders().size(), 17u) << casesDir; }

} // namespace
} // namespace encoderTest
