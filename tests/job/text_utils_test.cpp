/*
 * Checks the small text helpers against tables that pair an input with its expected result.
 * Environment lookup and file search need surroundings of their own, so two fixtures supply them:
 * one swaps in a made-up environment and puts the real one back after the test, the other starts
 * the platform and works in a temporary directory. The tables lean on the edges: empty text,
 * overflow, negative counts and names that share a beginning.
 */
#include "job/text_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dosfs/dos_files.h"
#include "platform/process/environment.h"
#include "support/platform_start.h"
#include "support/temp_dir.h"

namespace {

TEST(WholeNumber, TakesOnlyATextThatIsWhollyANumber) {
    struct Case {
        std::string text;
        std::int32_t value;
    };
    // Zero doubles as the answer for unreadable text, so a caller can't tell "5 000" from a real
    // 0. Leading blanks are accepted, but a trailing blank or a tab is not. "$80000000" is
    // 2147483648, one past the largest value, and gives 0 instead of wrapping to a negative
    // number. The lowest value is written as a subtraction because 2147483648 alone does not fit a
    // 32-bit int.
    const Case cases[] = {
        {"5000", 5000},
        {" 5000", 5000},
        {"   5000", 5000},
        {"$1388", 5000},
        {"$ff", 255},
        {"$7FFFFFFF", 2147483647},
        {"+12", 12},
        {"-12", -12},
        {"-2147483648", -2147483647 - 1},
        {"2147483647", 2147483647},
        {"007", 7},
        {"5000 ", 0},
        {"5,000", 0},
        {"", 0},
        {"   ", 0},
        {"-", 0},
        {"+", 0},
        {"$", 0},
        {"-$", 0},
        {"99999999999", 0},
        {"2147483648", 0},
        {"$80000000", 0},
        {"12a", 0},
        {"$12g", 0},
        {"\t5", 0},
        {"5 000", 0},
        {"0x10", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wholeNumber(c.text), c.value) << "text \"" << c.text << "\"";
}

TEST(NumberTexts, TwoDigitsAndHexByte) {
    // Two digits are a minimum width: 7 is padded to "07", while 100 and 65535 keep their full
    // length.
    const std::pair<std::uint16_t, std::string> twoDigitCases[] = {
        {0, "00"},  {7, "07"},  {9, "09"},    {10, "10"},
        {12, "12"}, {59, "59"}, {100, "100"}, {65535, "65535"},
    };
    for (const auto& [number, text] : twoDigitCases)
        EXPECT_EQ(twoDigits(number), text) << number;
    const std::pair<std::uint8_t, std::string> hexCases[] = {
        {0, "00"}, {1, "01"}, {10, "0A"}, {16, "10"}, {171, "AB"}, {255, "FF"},
    };
    // The cast makes a failure print the number; a std::uint8_t would be streamed as a character.
    for (const auto& [number, text] : hexCases)
        EXPECT_EQ(hexByte(number), text) << int(number);
}

TEST(BlankTexts, BlanksAndTrimLeadingBlanks) {
    EXPECT_EQ(blanks(0), "");
    EXPECT_EQ(blanks(3), "   ");
    EXPECT_EQ(blanks(255).size(), 255u);
    EXPECT_EQ(blanks(-1), "");
    // Blanks at the end stay, and a tab is not a blank here, so "\t x" comes back unchanged.
    const std::pair<std::string, std::string> trimCases[] = {
        {"  PA0ABC", "PA0ABC"},
        {"PA0ABC  ", "PA0ABC  "},
        {" a b ", "a b "},
        {"\t x", "\t x"},
        {"   ", ""},
        {"", ""},
        {"  #x", "#x"},
    };
    for (const auto& [text, trimmed] : trimCases)
        EXPECT_EQ(trimLeadingBlanks(text), trimmed) << "\"" << text << "\"";
}

TEST(JoinPath, PutsOneSeparatorBetween) {
    struct Case {
        std::string directory, name, path;
    };
    // A slash or a backslash at the end of the directory counts as its separator. Otherwise a
    // backslash is added, even after a path written with slashes.
    const Case cases[] = {
        {"C:\\PACKET", "PAKPOST.CFG", "C:\\PACKET\\PAKPOST.CFG"},
        {"C:\\", "PAKPOST.CFG", "C:\\PAKPOST.CFG"},
        {"/home/ham/", "7PLUS.EXE", "/home/ham/7PLUS.EXE"},
        {"/home/ham", "7PLUS.EXE", "/home/ham\\7PLUS.EXE"},
        {"", "PAKPOST.CFG", "\\PAKPOST.CFG"}, // the root of the current drive
    };
    for (const Case& c : cases)
        EXPECT_EQ(joinPath(c.directory, c.name), c.path) << c.directory;
}

struct EnvironmentValue : testing::Test {
    static void useEnvironment(char** envp) {
        static char name[] = "pakpost";
        char* argv[] = {name, nullptr};
        platform::initEnvironment(1, argv, envp);
    }
    // Builds an envp block: pointers to the entries, closed by a null pointer. The entries come by
    // value because envp holds pointers to writable characters.
    void useEnvironment(std::vector<std::string> entries) {
        std::vector<char*> envp;
        for (std::string& e : entries)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        useEnvironment(envp.data());
    }
    // The environment is shared by the whole process, so the real one has to return before another
    // test reads it.
    void TearDown() override { useEnvironment(environ); }
};

TEST_F(EnvironmentValue, MatchesTheWholeNameInAnyCaseAndTakesTheLast) {
    // Two entries match PAKPOST when case is ignored, and the later one wins. Its value starts
    // after the first '=', so the second '=' stays in "/last=one".
    useEnvironment(
        {"PAKPOSTX=/wrong", "pakpost=/first", "PATH=/bin", "PAKPOST=/last=one", "PAKPOS=/short"});
    EXPECT_EQ(environmentValue("PAKPOST"), "/last=one");
    EXPECT_EQ(environmentValue("pakpost"), "/last=one");
    EXPECT_EQ(environmentValue("PAKPOSTX"), "/wrong");
    EXPECT_EQ(environmentValue("MISSING"), "");
}

TEST_F(EnvironmentValue, IgnoresANameThatOnlyBeginsLikeIt) {
    useEnvironment({"PAKPOSTX=/wrong", "XPAKPOST=/wrong"});
    EXPECT_EQ(environmentValue("PAKPOST"), "");
}

struct FileExists : testing::Test {
    TempDir dir;
    void SetUp() override { startPlatformForTests(); }
    std::string dos(const std::string& name) const { return (dir.path / name).string(); }
};

TEST_F(FileExists, FindsFilesDirectoriesAndPatterns) {
    writeFile(dir / "file.zip", "x");
    std::filesystem::create_directory(dir / "sub");
    const std::string found[] = {"file.zip", "FILE.ZIP", "sub", "*.*", "*.ZIP", "FILE.Z?P"};
    for (const std::string& name : found) {
        const SearchAnswer search = fileExists(dos(name));
        EXPECT_TRUE(search) << name;
        EXPECT_EQ(search.error, 0) << name;
    }
}

TEST_F(FileExists, GivesTheSearchErrorWithTheAnswer) {
    writeFile(dir / "file.zip", "x");
    const SearchAnswer other = fileExists(dos("other.zip"));
    EXPECT_FALSE(other);
    // DOS has two codes for a search without a match, 2 (file not found) and 18 (no more files);
    // either will do. A missing directory must be told apart from that by 3.
    EXPECT_TRUE(other.error == 2 || other.error == 18) << other.error;
    const SearchAnswer missingDir = fileExists(dos("missing/file.zip"));
    EXPECT_FALSE(missingDir);
    EXPECT_EQ(missingDir.error, 3);
    EXPECT_EQ(fileExists(dos("file.zip")).error, 0);
}

// As on DOS, a subdirectory always holds "." and "..", so "*.*" finds them there.
TEST_F(FileExists, EmptyDirectoryStillHasItsDotEntries) {
    EXPECT_TRUE(fileExists(dos("*.*")));
    const SearchAnswer zip = fileExists(dos("*.ZIP"));
    EXPECT_FALSE(zip);
    EXPECT_TRUE(zip.error == 2 || zip.error == 18) << zip.error;
}

} // namespace
