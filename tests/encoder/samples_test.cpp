// The encoder against parts recorded from a real one: same names, same bytes, nothing extra.
#include <gtest/gtest.h>

#include <algorithm>

#include "encoder_process.h"

namespace encoderTest {
namespace {

const fs::path samplesDir = ENCODER_SAMPLES_DIR;

// The error_code overload yields an empty list when the directory is missing, where the other
// would throw while the tests are being registered. Sorting gives a stable test order, since
// directory iteration has none.
std::vector<std::string> sampleFolders() {
    std::vector<std::string> folders;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(samplesDir, missing))
        if (fs::is_directory(entry.path() / "input") && fs::is_directory(entry.path() / "expected"))
            folders.push_back(entry.path().filename().string());
    std::sort(folders.begin(), folders.end());
    return folders;
}

// Lays out work/in/NAME and an empty work/out, the way the samples were recorded.
struct SampleRun {
    // The members are initialised in this order, and the two paths are built from work, so it has
    // to come first.
    TempDir work;
    fs::path in = work.path / "in";
    fs::path out = work.path / "out";
    std::string source;

    // The last file copied gives source its name, so a sample's input folder is meant to hold a
    // single file.
    explicit SampleRun(const std::string& folder) {
        fs::create_directories(in);
        fs::create_directories(out);
        for (const auto& entry : fs::directory_iterator(samplesDir / folder / "input")) {
            fs::copy_file(entry.path(), in / entry.path().filename());
            setSampleMtime(in / entry.path().filename());
            source = entry.path().filename().string();
        }
    }
};

class SampleTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SampleTest, WritesTheExpectedPartsIntoTheCurrentDirectory) {
    SampleRun run(GetParam());
    const RunResult result =
        runEncoder(run.out, {"../in/" + run.source, "-y", "-t", "/EX", "-sb", "5000"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Encoded '"), std::string::npos) << result.out;
    expectSameFiles(samplesDir / GetParam() / "expected", run.out);
    // The run may leave nothing beside the source: parts belong in the current directory, not in
    // the source's.
    EXPECT_EQ(fileNames(run.in), std::vector<std::string>{run.source});
}

// GoogleTest does not accept characters such as the hyphen in "five-parts" in a test name, so the
// folder name goes through folderTestName.
INSTANTIATE_TEST_SUITE_P(Samples, SampleTest, ::testing::ValuesIn(sampleFolders()),
                         [](const auto& info) { return folderTestName(info.param); });

// A lost folder would merely shrink the parameterised suite, so the count is checked on its own.
TEST(Samples, AreAllThere) { EXPECT_GE(sampleFolders().size(), 5u) << samplesDir; }

TEST(Samples, OptionsMayComeInAnyOrder) {
    const std::vector<std::vector<std::string>> orders = {
        {"-sb", "5000", "-t", "/EX", "-y", "SOURCE"},
        {"-t", "/EX", "SOURCE", "-sb", "5000"},
        {"-y", "-sb", "5000", "SOURCE", "-t", "/EX", "-y"},
    };
    // Each order gets its own copy of the arguments and a fresh SampleRun, so parts from the order
    // before cannot satisfy the comparison. SOURCE is a placeholder, replaced once the run has set
    // the real name.
    for (std::vector<std::string> args : orders) {
        SampleRun run("five-parts");
        std::replace(args.begin(), args.end(), std::string("SOURCE"), "../in/" + run.source);
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_EQ(runEncoder(run.out, args).status, 0);
        expectSameFiles(samplesDir / "five-parts" / "expected", run.out);
    }
}

} // namespace
} // namespace encoderTest
