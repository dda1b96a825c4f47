// A symbolic link at a part's name, planted before or during a run in a shared directory, never
// sends a part to where it points: the encoder refuses and leaves no part behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "encoder_process.h"

namespace encoderTest {
namespace {

const std::string userBytes = "a file of the user's own\n";

struct LinkCase {
    const char* what;
    std::vector<std::string> options; // after the source path
    const char* linkName;
    bool dangling;         // the link points at a name that does not exist
    const char* stalePart; // a part left by an earlier run, which must stay as it is
};

// 5000 bytes at -sb 2000: four parts of 1612 bytes and a last one of 164.
const LinkCase linkCases[] = {
    {"link at the first part", {"-sb", "2000"}, "src.p01", false, nullptr},
    {"link at a middle part", {"-sb", "2000"}, "src.p03", false, nullptr},
    {"link at the last part", {"-sb", "2000", "-t", "/EX"}, "src.p04", false, nullptr},
    {"link at the one-part name", {}, "src.7pl", false, nullptr},
    {"dangling link at a later part", {"-sb", "2000"}, "src.p02", true, nullptr},
    {"dangling link at the one-part name", {"-y"}, "src.7pl", true, nullptr},
    {"earlier parts are not touched either", {"-sb", "2000"}, "src.p04", false, "src.p01"},
};

TEST(SymbolicLinks, ALinkAtAnyPartNameStopsTheRunBeforeAnyPart) {
    for (const LinkCase& c : linkCases) {
        SCOPED_TRACE(c.what);
        TempDir in, out, home;
        writeFile(in.path / "src.bin", randomBytes(5000, 11));
        const fs::path target = home.path / "mine.txt";
        if (!c.dangling) writeFile(target, userBytes);
        fs::create_symlink(target, out.path / c.linkName);
        std::vector<std::string> expectedNames{c.linkName};
        if (c.stalePart) {
            writeFile(out.path / c.stalePart, "an old part\n");
            expectedNames.insert(expectedNames.begin(), c.stalePart);
        }
        std::vector<std::string> args{(in.path / "src.bin").string()};
        args.insert(args.end(), c.options.begin(), c.options.end());

        const RunResult result = runEncoder(out.path, args);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find("symbolic link"), std::string::npos) << result.err;
        EXPECT_EQ(fileNames(out.path), expectedNames);
        EXPECT_EQ(fs::read_symlink(out.path / c.linkName), target);
        if (c.stalePart) {
            EXPECT_EQ(readFile(out.path / c.stalePart), "an old part\n");
        }
        if (c.dangling) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
        } else {
            EXPECT_TRUE(readFile(target) == userBytes) << "a part went through the link";
        }
    }
}

// The most the format holds: 255 parts of 512 lines, about 80 ms of work, so there is time to
// plant a link at the last name once the first part is on disk.
TEST(SymbolicLinks, ALinkPlantedDuringTheRunIsNotFollowed) {
    TempDir in, out, home;
    writeFile(in.path / "big.bin", randomBytes(255 * 512 * 62, 12));
    const fs::path target = home.path / "mine.txt";
    writeFile(target, userBytes);

    EncoderChild child(out.path, {(in.path / "big.bin").string(), "-sb", "36500"});
    struct stat info {};
    while (::lstat((out.path / "big.p01").c_str(), &info) != 0) {
        ASSERT_EQ(::waitpid(child.pid, nullptr, WNOHANG), 0) << "the encoder ended before part 1";
    }
    std::error_code planted;
    fs::create_symlink(target, out.path / "big.pff", planted);
    const RunResult result = child.wait();
    if (planted) GTEST_SKIP() << "the encoder wrote the last part before the link was planted";

    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("symbolic link"), std::string::npos) << result.err;
    EXPECT_TRUE(readFile(target) == userBytes) << "a part went through the link";
    EXPECT_EQ(fileNames(out.path), std::vector<std::string>{"big.pff"});
}

} // namespace
} // namespace encoderTest
