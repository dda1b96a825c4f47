// How the program answers unusual command lines and sources, seen from outside as a caller does.
#include "encoder_process.hpp"

#include <gtest/gtest.h>

namespace encoder_test {
namespace {

struct NoPartsCase {
    const char *what;
    long source_size;              // bytes of the file "src.bin"; -1: no such file
    std::vector<std::string> args; // "SRC" stands for the path of that file
    int status;
    const char *message; // expected in stdout or stderr
};

// 500 bytes a part file give 5 code lines of 62 bytes: 310 bytes a part, 255 parts at most.
constexpr long kMostFor500 = 255 * 310;

const NoPartsCase kNoPartsCases[] = {
    {"missing source", -1, {"nothere.bin", "-y"}, 2, "'nothere.bin' not found. Break."},
    {"empty source", 0, {"SRC", "-sb", "5000"}, 1, "empty"},
    {"256 parts", kMostFor500 + 1, {"SRC", "-sb", "500"}, 1, "255"},
    {"unknown option", 100, {"SRC", "-q"}, 1, "-q"},
    {"-sb without value", 100, {"SRC", "-sb"}, 1, "-sb"},
    {"-sb not a number", 100, {"SRC", "-sb", "5k"}, 1, "5k"},
    {"two sources", 100, {"SRC", "SRC"}, 1, "more than one"},
    // The encoder users have says 0 here too; what counts is that no part appears.
    {"empty name", -1, {"", "-y"}, 0, "no file"},
};

TEST(CommandLine, FailuresWriteNoParts) {
    for (const NoPartsCase &c : kNoPartsCases) {
        SCOPED_TRACE(c.what);
        TempDir in, out;
        const fs::path source = in.path / "src.bin";
        if (c.source_size >= 0)
            write_file(source, random_bytes(static_cast<std::size_t>(c.source_size), 7));
        std::vector<std::string> args = c.args;
        std::replace(args.begin(), args.end(), std::string("SRC"), source.string());

        const RunResult result = run_encoder(out.path, args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE((result.out + result.err).find(c.message), std::string::npos)
            << result.out << result.err;
        EXPECT_TRUE(file_names(out.path).empty());
    }
}

std::string last_line(const std::string &text) {
    const std::string body = text.substr(0, text.size() - 1); // without the final LF
    return body.substr(body.rfind('\n') + 1);
}

TEST(CommandLine, TwoHundredFiftyFivePartsAreTheMost) {
    TempDir in, out;
    write_file(in.path / "big.bin", random_bytes(kMostFor500, 3));
    const RunResult result = run_encoder(out.path, {(in.path / "big.bin").string(), "-sb", "500"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> parts = file_names(out.path);
    ASSERT_EQ(parts.size(), 255u);
    EXPECT_EQ(parts.back(), "big.pff");
    EXPECT_EQ(read_file(out.path / "big.p01").substr(0, 19), " go_7+. 001 of 255 ");
    // Without -t the stop line is the last line.
    EXPECT_EQ(last_line(read_file(out.path / "big.pff")).substr(0, 23), " stop_7+. (BIG.PFF/FF) ");
    EXPECT_NE(result.out.find("'big.p01' through 'big.pff'"), std::string::npos) << result.out;
}

TEST(CommandLine, NameWithBlanksAndShellCharactersIsOneArgument) {
    TempDir in, out;
    const std::string name = "a b;$(x)&'q'.bin";
    write_file(in.path / name, random_bytes(300, 5));
    const RunResult result = run_encoder(out.path, {(in.path / name).string(), "-t", "/EX"});
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(file_names(out.path), std::vector<std::string>{"a_b_$_x_.7pl"});
    const std::string part = read_file(out.path / "a_b_$_x_.7pl");
    EXPECT_NE(part.find("\n/" + name + "/////"), std::string::npos);
    EXPECT_EQ(last_line(part), "/EX");
}

TEST(CommandLine, RefusesToOverwriteTheSourceWithAPart) {
    TempDir dir;
    const std::string bytes = random_bytes(5000, 9);
    write_file(dir.path / "data.p01", bytes);
    const RunResult result = run_encoder(dir.path, {"data.p01", "-sb", "2000"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(file_names(dir.path), std::vector<std::string>{"data.p01"});
    EXPECT_EQ(read_file(dir.path / "data.p01"), bytes);
}

} // namespace
} // namespace encoder_test
