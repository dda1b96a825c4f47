// The encoder against parts recorded from a real one: same names, same bytes, nothing extra.
#include "encoder_process.hpp"

#include <gtest/gtest.h>

namespace encoder_test {
namespace {

const fs::path kSamples = ENCODER_SAMPLES_DIR;

std::vector<std::string> sample_folders() {
    std::vector<std::string> folders;
    std::error_code missing;
    for (const auto &entry : fs::directory_iterator(kSamples, missing))
        if (fs::is_directory(entry.path() / "input") && fs::is_directory(entry.path() / "expected"))
            folders.push_back(entry.path().filename().string());
    std::sort(folders.begin(), folders.end());
    return folders;
}

// Reports the first differing byte, so a failure points at the line to look at.
void expect_same_bytes(const fs::path &expected, const fs::path &actual) {
    const std::string want = read_file(expected);
    const std::string got = read_file(actual);
    const auto diff = std::mismatch(want.begin(), want.end(), got.begin(), got.end());
    if (diff.first == want.end() && diff.second == got.end())
        return;
    const auto at = diff.first - want.begin();
    ADD_FAILURE() << actual.filename() << " differs at byte " << at << ", line "
                  << std::count(want.begin(), want.begin() + at, '\n') + 1 << " (sizes "
                  << want.size() << " and " << got.size() << ")";
}

void expect_same_files(const fs::path &expected, const fs::path &actual) {
    ASSERT_EQ(file_names(expected), file_names(actual));
    for (const std::string &name : file_names(expected))
        expect_same_bytes(expected / name, actual / name);
}

// Lays out work/in/NAME and an empty work/out, the way the samples were recorded.
struct SampleRun {
    TempDir work;
    fs::path in = work.path / "in";
    fs::path out = work.path / "out";
    std::string source;

    explicit SampleRun(const std::string &folder) {
        fs::create_directories(in);
        fs::create_directories(out);
        for (const auto &entry : fs::directory_iterator(kSamples / folder / "input")) {
            fs::copy_file(entry.path(), in / entry.path().filename());
            set_sample_mtime(in / entry.path().filename());
            source = entry.path().filename().string();
        }
    }
};

class SampleTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SampleTest, WritesTheExpectedPartsIntoTheCurrentDirectory) {
    SampleRun run(GetParam());
    const RunResult result =
        run_encoder(run.out, {"../in/" + run.source, "-y", "-t", "/EX", "-sb", "5000"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Encoded '"), std::string::npos) << result.out;
    expect_same_files(kSamples / GetParam() / "expected", run.out);
    EXPECT_EQ(file_names(run.in), std::vector<std::string>{run.source});
}

std::string test_name(const ::testing::TestParamInfo<std::string> &info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleTest, ::testing::ValuesIn(sample_folders()), test_name);

TEST(Samples, AreAllThere) {
    EXPECT_GE(sample_folders().size(), 5u) << kSamples;
}

TEST(Samples, OptionsMayComeInAnyOrder) {
    const std::vector<std::vector<std::string>> orders = {
        {"-sb", "5000", "-t", "/EX", "-y", "SOURCE"},
        {"-t", "/EX", "SOURCE", "-sb", "5000"},
        {"-y", "-sb", "5000", "SOURCE", "-t", "/EX", "-y"},
    };
    for (std::vector<std::string> args : orders) {
        SampleRun run("five-parts");
        std::replace(args.begin(), args.end(), std::string("SOURCE"), "../in/" + run.source);
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_EQ(run_encoder(run.out, args).status, 0);
        expect_same_files(kSamples / "five-parts" / "expected", run.out);
    }
}

} // namespace
} // namespace encoder_test
