// How the program answers unusual command lines and sources, seen from outside as a caller does.
#include <gtest/gtest.h>

#include "encoder_process.h"

namespace encoderTest {
namespace {

struct NoPartsCase {
    const char* what;
    long sourceSize;               // bytes of the file "src.bin"; -1: no such file
    std::vector<std::string> args; // "SRC" stands for the path of that file
    int status;
    const char* message; // expected in stdout or stderr
};

// 500 bytes a part file give 5 code lines of 62 bytes: 310 bytes a part, 255 parts at most.
constexpr long mostFor500 = 255 * 310;

const NoPartsCase noPartsCases[] = {
    {"missing source", -1, {"nothere.bin", "-y"}, 2, "'nothere.bin' not found. Break."},
    {"empty source",
     0,
     {"SRC", "-sb", "5000"},
     20,
     "Sorry. Can't encode files with zero filelength!\n"},
    {"empty source, no -sb", 0, {"SRC"}, 20, "Sorry. Can't encode files with zero filelength!\n"},
    {"256 parts",
     mostFor500 + 1,
     {"SRC", "-sb", "500"},
     8,
     "Not more than 255 parts allowed.\nChoose different blocksize. Break.\n"},
    {"256 parts of one line",
     255 * 62 + 1,
     {"SRC", "-sb", "213"},
     8,
     "Not more than 255 parts allowed.\n"},
    // Below 142 bytes a part cannot hold its start and stop lines; the count is the one the
    // size rule gives for the negative part size.
    {"-sb 50",
     100000,
     {"SRC", "-sb", "50"},
     1,
     "Can't encode part 1 of -805... You're pulling my leg!\n"},
    {"-sb 0",
     100000,
     {"SRC", "-y", "-sb", "0", "-t", "/EX"},
     1,
     "Can't encode part 1 of -805... You're pulling my leg!\n"},
    {"-sb 141",
     100000,
     {"SRC", "-sb", "141"},
     1,
     "Can't encode part 1 of -1611... You're pulling my leg!\n"},
    {"-sb 100, small file", 1000, {"SRC", "-sb", "100"}, 1, "of -15... You're pulling my leg!"},
    {"unknown option", 100, {"SRC", "-q"}, 1, "-q"},
    {"-sb without value", 100, {"SRC", "-sb"}, 1, "-sb"},
    {"-sb not a number", 100, {"SRC", "-sb", "5k"}, 1, "5k"},
    {"two sources", 100, {"SRC", "SRC"}, 1, "more than one"},
    // The encoder users have says 0 here too; what counts is that no part appears.
    {"empty name", -1, {"", "-y"}, 0, "no file"},
};

TEST(CommandLine, FailuresWriteNoParts) {
    for (const NoPartsCase& c : noPartsCases) {
        SCOPED_TRACE(c.what);
        TempDir in, out;
        const fs::path source = in.path / "src.bin";
        if (c.sourceSize >= 0)
            writeFile(source, randomBytes(static_cast<std::size_t>(c.sourceSize), 7));
        std::vector<std::string> args = c.args;
        std::replace(args.begin(), args.end(), std::string("SRC"), source.string());

        const RunResult result = runEncoder(out.path, args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE((result.out + result.err).find(c.message), std::string::npos)
            << result.out << result.err;
        EXPECT_TRUE(fileNames(out.path).empty());
    }
}

std::string lastLine(const std::string& text) {
    const std::string body = text.substr(0, text.size() - 1); // without the final LF
    return body.substr(body.rfind('\n') + 1);
}

TEST(CommandLine, TwoHundredFiftyFivePartsAreTheMost) {
    TempDir in, out;
    writeFile(in.path / "big.bin", randomBytes(mostFor500, 3));
    const RunResult result = runEncoder(out.path, {(in.path / "big.bin").string(), "-sb", "500"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> parts = fileNames(out.path);
    ASSERT_EQ(parts.size(), 255u);
    EXPECT_EQ(parts.back(), "big.pff");
    EXPECT_EQ(readFile(out.path / "big.p01").substr(0, 19), " go_7+. 001 of 255 ");
    // Without -t the stop line is the last line.
    EXPECT_EQ(lastLine(readFile(out.path / "big.pff")).substr(0, 23), " stop_7+. (BIG.PFF/FF) ");
    EXPECT_NE(result.out.find("'big.p01' through 'big.pff'"), std::string::npos) << result.out;
}

TEST(CommandLine, NameWithBlanksAndShellCharactersIsOneArgument) {
    TempDir in, out;
    const std::string name = "a b;$(x)&'q'.bin";
    writeFile(in.path / name, randomBytes(300, 5));
    const RunResult result = runEncoder(out.path, {(in.path / name).string(), "-t", "/EX"});
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(fileNames(out.path), std::vector<std::string>{"a_b_$_x_.7pl"});
    const std::string part = readFile(out.path / "a_b_$_x_.7pl");
    EXPECT_NE(part.find("\n/" + name + "/////"), std::string::npos);
    EXPECT_EQ(lastLine(part), "/EX");
}

TEST(CommandLine, SmallestPartSizesThatEncode) {
    // 142 leaves room for the start and stop lines only, which means no limit; 213 is the
    // least that splits, one code line a part.
    struct Case {
        const char* sizeOption;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"142", {"src.7pl"}}, {"212", {"src.7pl"}}, {"213", {"src.p01", "src.p02"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizeOption);
        TempDir in, out;
        writeFile(in.path / "src.bin", randomBytes(100, 4));
        const RunResult result =
            runEncoder(out.path, {(in.path / "src.bin").string(), "-sb", c.sizeOption});
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_EQ(fileNames(out.path), c.parts);
    }
}

// data.p01 and data.7pl name a set to decode; data.p02 is encoded, and its second part would
// carry its very name.
TEST(CommandLine, RefusesToOverwriteTheSourceWithAPart) {
    TempDir dir;
    const std::string bytes = randomBytes(5000, 9);
    writeFile(dir.path / "data.p02", bytes);
    const RunResult result = runEncoder(dir.path, {"data.p02", "-sb", "2000"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(fileNames(dir.path), std::vector<std::string>{"data.p02"});
    EXPECT_EQ(readFile(dir.path / "data.p02"), bytes);
}

} // namespace
} // namespace encoderTest
