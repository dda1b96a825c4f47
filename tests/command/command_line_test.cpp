// Taking the command line apart: words, redirections, the NUL device and the host
// form of DOS paths among the arguments.
#include <gtest/gtest.h>

#include "command_line.h"
#include "platform/dosfs/dos_files.h"
#include "platform/process/exec.h"
#include "support/temp_dir.h"

using Words = std::vector<std::string>;

namespace {
// Gives the words with single blanks between them, the form expected of wholeCommandTail() when it
// falls back on the words.
std::string joined(const Words& words) {
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}
} // namespace

TEST(CommandLine, WordsAndRedirections) {
    // An empty output stands for no redirection target; valid is false when a '>' has no name of
    // its own.
    struct Case {
        const char* text;
        Words words;
        const char* output;
        bool append, valid;
    };
    // The rows fix these rules: a target may touch its '>' or stand apart, words after it still
    // count, and the last of several redirections wins. Characters special to a shell stay
    // ordinary text. In "prog > > x" the second target is still recorded, though the line is
    // invalid.
    Case cases[] = {
        {"C:\\7PLUS\\7PLUS.EXE C:\\HAM\\FILE.ZIP -y -t /EX -sb 5000 > NUL",
         {"C:\\7PLUS\\7PLUS.EXE", "C:\\HAM\\FILE.ZIP", "-y", "-t", "/EX", "-sb", "5000"},
         "NUL",
         false,
         true},
        {"prog a >out.txt", {"prog", "a"}, "out.txt", false, true},
        {"prog a >> out.txt b", {"prog", "a", "b"}, "out.txt", true, true},
        {"prog>>LOG", {"prog"}, "LOG", true, true},
        {"prog > first > second", {"prog"}, "second", false, true},
        {"prog\ta;b $(x) `y` | z & w",
         {"prog", "a;b", "$(x)", "`y`", "|", "z", "&", "w"},
         "",
         false,
         true},
        {"prog >", {"prog"}, "", false, false},
        {"prog > > x", {"prog"}, "x", false, false},
        {"", {}, "", false, true},
    };
    for (const Case& c : cases) {
        CommandLine line = parseCommandLine(c.text);
        EXPECT_EQ(line.words, c.words) << c.text;
        EXPECT_EQ(line.output, c.output) << c.text;
        EXPECT_EQ(line.append, c.append) << c.text;
        EXPECT_EQ(line.valid, c.valid) << c.text;
    }
}

// CMDLINE counts only when it is longer than a tail and the words given are exactly the
// words of its first 126 characters, the last perhaps cut in two.
TEST(CommandLine, TheWholeTailComesFromCmdlineOnlyWhenTheTailCutIt) {
    // deep has 74 characters, so the second path starts at index 87 of whole and the cut at 126
    // falls inside its run of D's.
    const std::string deep = "C:\\" + std::string(70, 'D') + "\\";
    const std::string whole = "/C " + deep + "7PLUS.EXE " + deep + "FILE.ZIP -y -t /EX > NUL";
    // Here 3 + 122 characters put the blank at index 125, so the first 126 characters end exactly
    // with it and no word is split.
    const std::string atBlank = "/C " + std::string(122, 'x') + " " + std::string(20, 'y');
    ASSERT_GT(whole.size(), 126u);
    ASSERT_EQ(atBlank[126], 'y');
    const Words cut = platform::splitCommandTail(whole.substr(0, 126));
    Words shorter = cut;
    // One character less in the last word and the words no longer match the cut, so CMDLINE must
    // be ignored although it is long enough.
    shorter.back().pop_back();
    struct Case {
        // A null cmdline stands for a variable that is not set, as opposed to an empty one.
        Words given;
        const char* cmdline;
        std::string tail;
    };
    const Case cases[] = {
        {cut, whole.c_str(), whole}, // cut in a word
        {{"/C", std::string(122, 'x')}, atBlank.c_str(), atBlank}, // cut at a blank
        {shorter, whole.c_str(), joined(shorter)},                  // not the cut: not ours
        {{"/C", "PROG", "a"}, nullptr, "/C PROG a"},
        {{"/C", "ec"}, "/C echo extra", "/C ec"},              // nothing was cut
        {{"/C", "PROG", "a"}, "/C PROG a", "/C PROG a"},        // nor here
        {{"/C", "PROG"}, "", "/C PROG"},
        {{}, "/C PROG", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wholeCommandTail(c.given, c.cmdline), c.tail)
            << (c.cmdline ? c.cmdline : "(none)");
}

TEST(CommandLine, TheTailBeginsWithTheSwitch) {
    // nullopt means the tail does not begin with the switch; an empty string means that nothing
    // follows it.
    struct Case {
        const char* tail;
        std::optional<std::string> rest;
    };
    // Blanks before the switch are skipped and either case will do, but a blank, a tab or the end
    // must follow the letter. The rest keeps its leading blank.
    const Case cases[] = {
        {"/C PROG a", " PROG a"},  {"/c PROG", " PROG"},
        {"  /C\tPROG", "\tPROG"},  {"/C", ""},
        {"/CPROG", std::nullopt},  {"PROG /C", std::nullopt},
        {"/K PROG", std::nullopt}, {"", std::nullopt},
        {"/", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(afterSwitch(c.tail), c.rest) << c.tail;
}

TEST(CommandLine, NulIsTheDeviceWhereverItIs) {
    // Drive, directory, case and extension make no difference; only the last component's base name
    // decides.
    for (const char* name : {"NUL", "nul", "NUL.TXT", "C:\\TMP\\NUL", "c:nul", "/dev/nul"})
        EXPECT_TRUE(namesNulDevice(name)) << name;
    // In "NUL\\X" the device name is merely a directory, so the last component X counts.
    for (const char* name : {"NULL", "NU", "ANUL", "NUL\\X", ""})
        EXPECT_FALSE(namesNulDevice(name)) << name;
}

TEST(CommandLine, DosPathsBecomeHostPaths) {
    platform::initDrives();
    TempDir dir;
    writeFile(dir / "Antenna Design.zip", "x");
    std::string dosDir = platform::dosPathOfHost(dir.str());
    struct Case {
        std::string word, host;
    };
    // An existing file comes back in its host spelling, a missing one keeps the spelling given.
    // The C: row expects that drive to be the host's root. Switches and numbers pass unchanged,
    // even "/EX" with its leading slash.
    Case cases[] = {
        {dosDir + "\\ANTENNA_.ZIP", (dir / "Antenna Design.zip").string()},
        {dosDir + "\\NEW.TXT", (dir / "NEW.TXT").string()}, // made there when written
        {"C:\\NO\\SUCH\\PLACE.TXT", "/NO/SUCH/PLACE.TXT"},
        {"-sb", "-sb"},
        {"/EX", "/EX"},
        {"5000", "5000"},
        {"a:b", "a:b"}, // no drive A: nothing to translate to
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hostArgument(c.word), c.host) << c.word;
    }
}
