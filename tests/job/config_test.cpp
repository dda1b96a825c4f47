/*
 * Writes configuration files into a scratch directory, reads them and checks the settings, the
 * report on the screen and the stops. The read helper covers the ordinary route: lines joined with
 * a chosen line end, written as PAKPOST.CFG, then defaults loaded before the file is read, so that
 * a line the file lacks shows its default. Tests of the lookup and of odd file types build their
 * settings themselves. Stops end the process, so they run as death tests, and a derived fixture
 * sends the screen to standard error for those that check its words.
 */
#include "job/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "job/settings.h"
#include "platform/dosfs/dos_files.h"
#include "platform/process/exit.h"
#include "platform/terminal/console.h"
#include "support/platform_start.h"
#include "support/temp_dir.h"
#include "video_rows.h"

namespace {

// Gives each test its own directory with an empty 7PLUS.EXE in it, so that the encoder directory
// named on the first line does hold an encoder, and starts from a cleared screen.
struct ConfigFile : testing::Test {
    TempDir dir;

    // The error tones of the stops take no time.
    void SetUp() override {
        setenv("PAKPOST_DELAY_SCALE", "0", 1);
        startPlatformForTests();
        writeFile(dir / "7PLUS.EXE", "");
        platform::clrScr();
    }

    // The nine lines of a valid file with the encoder in our directory.
    std::vector<std::string> validLines() const {
        // In order: encoder directory, own call, destination call, home BBS, split size, message
        // type, upload file, subject and work directory. Tests replace a line by its position, so
        // the order matters.
        return {dir.str(), "PA0ABC",     "ALL",      "PI8XYZ", "5000",
                "B",       "UPLOAD.TXT", "%N %P/%A", dir.str()};
    }

    // Every line gets the line end, the last one too. configDir points at the scratch directory,
    // where the file is looked for first.
    JobSettings read(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
        std::string text;
        for (const std::string& line : lines)
            text += line + end;
        writeFile(dir / "PAKPOST.CFG", text);
        JobSettings settings;
        settings.configDir = dir.str();
        loadDefaults(settings);
        readConfigFile(settings);
        return settings;
    }
};

TEST_F(ConfigFile, TakesTheNinePositionalLines) {
    const JobSettings& s = read(validLines());
    EXPECT_EQ(s.encoderDir, dir.str());
    EXPECT_EQ(s.ownCall, "PA0ABC");
    EXPECT_EQ(s.toCall, "ALL");
    EXPECT_EQ(s.homeBbs, "PI8XYZ");
    EXPECT_EQ(s.splitSize, 5000);
    EXPECT_EQ(s.messageType, "B");
    EXPECT_EQ(s.outputFile, "UPLOAD.TXT");
    EXPECT_EQ(s.defaultSubject, "%N %P/%A");
    EXPECT_EQ(s.workDir, dir.str());
    EXPECT_FALSE(s.batchRun);
    EXPECT_NE(
        videoText().find("\xFE Reading    : " + platform::fullPath(dir.str()) + "\\PAKPOST.CFG\n"),
        std::string::npos)
        << videoText();
}

// Each case replaces one line of a valid file and looks at the one field it feeds, so a failure
// points at a single line.
TEST_F(ConfigFile, EachLineAsTheFileGivesIt) {
    using Field = std::function<std::string(const JobSettings&)>;
    // These getters turn every field into text, so that numbers and strings fit one table.
    const Field ownCall = [](const JobSettings& s) { return s.ownCall.str(); };
    const Field toCall = [](const JobSettings& s) { return s.toCall.str(); };
    const Field split = [](const JobSettings& s) { return std::to_string(s.splitSize); };
    const Field type = [](const JobSettings& s) { return s.messageType.str(); };
    const Field output = [](const JobSettings& s) { return s.outputFile.str(); };
    const Field subject = [](const JobSettings& s) { return s.defaultSubject.str(); };
    const Field work = [](const JobSettings& s) { return s.workDir.str(); };
    struct Case {
        // Counted from 1, as in the stop messages; the vector index is one less.
        int line; // positional line replaced
        std::string text;
        Field field;
        std::string expected;
    };
    const std::string longLine(300, 'x');
    // Leading blanks are dropped. A call of seven characters is cut to six here, while the command
    // line does not take it at all. The message type is the first letter in upper case, and a
    // subject of 300 characters is cut to 255.
    const Case cases[] = {
        {2, "   PA0ABC", ownCall, "PA0ABC"},
        {2, "", ownCall, ""},
        {2, "PA0ABCD", ownCall, "PA0ABC"},
        {2, " #PA0AB", ownCall, "#PA0AB"}, // a blank before "#": not a comment
        {3, "pa0abc", toCall, "pa0abc"},
        {5, "500", split, "500"},
        {5, "36000", split, "36000"},
        {5, "$1388", split, "5000"},
        {5, "  4000", split, "4000"},
        {6, "personal", type, "P"},
        {6, "b", type, "B"},
        {6, "  Pxx", type, "P"},
        {7, "", output, ""},
        {8, longLine, subject, std::string(255, 'x')},
        {8, "  %N", subject, "%N"},
        {9, "C:\\PACKET\\TMP", work, "C:\\PACKET\\TMP"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = validLines();
        lines[std::size_t(c.line - 1)] = c.text;
        EXPECT_EQ(c.field(read(lines)), c.expected) << "line " << c.line << " \"" << c.text << "\"";
    }
}

// A path goes into its field whole, leading blanks aside, or stops the run: cut short,
// it would name another place.
TEST_F(ConfigFile, PathLinesFitWholeOrStop) {
    // A directory whose path is exactly 255 characters long, the encoder in it.
    const std::filesystem::path deep = dir / std::string(254 - dir.str().size(), 'e');
    // The directory's length, a slash and 254 less that length add up to 255, the longest path a
    // field holds.
    ASSERT_EQ(deep.string().size(), 255u);
    writeFile(deep / "7PLUS.EXE", "");
    const std::string fits = "   " + deep.string(); // 258 characters as the line reads
    for (std::size_t line : {1u, 7u, 9u}) {
        std::vector<std::string> lines = validLines();
        lines[line - 1] = fits;
        const JobSettings& s = read(lines);
        const std::string taken = line == 1   ? s.encoderDir.str()
                                  : line == 7 ? s.outputFile.str()
                                              : s.workDir.str();
        EXPECT_EQ(taken, deep.string()) << "line " << line;

        // One character more, 256, has to stop the run instead of being cut.
        lines[line - 1] = deep.string() + "x";
        EXPECT_EXIT(read(lines), testing::ExitedWithCode(1), "") << "line " << line;
    }
}

TEST_F(ConfigFile, CommentsAndLinesAfterTheNinthChangeNothing) {
    std::vector<std::string> lines = validLines();
    // Both comments stand among the nine lines. If either counted as a line, the values after it
    // would land in the wrong fields, and the home BBS and work directory would differ.
    lines.insert(lines.begin() + 4, "# a comment where the split size would be");
    lines.insert(lines.begin(), "#PAKPOST.CFG");
    lines.push_back("tenth line");
    lines.push_back("#");
    lines.push_back("$1388");
    const JobSettings& s = read(lines);
    EXPECT_EQ(s.splitSize, 5000);
    EXPECT_EQ(s.workDir, dir.str());
    EXPECT_EQ(s.homeBbs, "PI8XYZ");
}

TEST_F(ConfigFile, ShortFilesLeaveTheDefaults) {
    std::vector<std::string> lines = validLines();
    // Six lines end with the message type, so the upload file, subject and work directory are
    // never given.
    lines.resize(6);
    const JobSettings& s = read(lines);
    // Fewer than seven lines keep the default upload file name, not an empty one.
    EXPECT_EQ(s.outputFile, "PAKPOST.OUT");
    EXPECT_EQ(s.defaultSubject, "");
    EXPECT_EQ(s.workDir, "");

    // With only the encoder directory given, the calls, split size and message type come from
    // loadDefaults.
    const JobSettings& one = read({dir.str()});
    EXPECT_EQ(one.toCall, "USERS");
    EXPECT_EQ(one.homeBbs, defaultHomeBbs);
    EXPECT_EQ(one.splitSize, 5000);
    EXPECT_EQ(one.messageType, "B");
    EXPECT_EQ(one.ownCall, "");
}

TEST_F(ConfigFile, ReadsLfAndCrLinesAndStopsAtAnEndMark) {
    std::vector<std::string> lines = validLines();
    lines.resize(4);
    // The end mark follows the split size directly: the 1000 before it still counts, but the P on
    // the next line is not read, so the type stays at its default B.
    lines.push_back("1000\x1A");
    lines.push_back("P");
    for (const std::string end : {"\n", "\r", "\r\n"}) {
        const JobSettings& s = read(lines, end);
        EXPECT_EQ(s.homeBbs, "PI8XYZ");
        EXPECT_EQ(s.splitSize, 1000);
        EXPECT_EQ(s.messageType, "B"); // after the end mark
    }
}

// The own call and the home BBS call are both seven characters long, so the warning has to appear
// twice, and after the line that reports the file being read.
TEST_F(ConfigFile, LongCallsWarnBetweenTheOtherReportLines) {
    std::vector<std::string> lines = validLines();
    lines[1] = "PA0ABCD";
    lines[3] = "PI8XYZZ";
    read(lines);
    std::string screen = videoText();
    std::string warning = "\xFE WARNING : incorrect callname\n";
    std::size_t first = screen.find(warning);
    // Searching again from one character further on finds a second warning, not the same one.
    ASSERT_NE(first, std::string::npos) << screen;
    EXPECT_NE(screen.find(warning, first + 1), std::string::npos) << screen;
    EXPECT_LT(screen.find("Reading"), first);
}

TEST_F(ConfigFile, FindsTheFileInTheCurrentDirectoryWhenConfigDirHasNone) {
    TempDir other;
    // The file lies in the directory made current below, while configDir names an empty one, so
    // only the fallback can find it.
    writeFile(dir / "PAKPOST.CFG", dir.str() + "\r\nPA0CUR\r\n");
    std::string startDirectory = platform::currentDirectory().value;
    ASSERT_EQ(platform::changeDirectory(dir.str()), DosError::none);
    JobSettings settings;
    settings.configDir = other.str();
    loadDefaults(settings);
    readConfigFile(settings);
    // Goes back before the checks, and before the scratch directory is removed with the fixture.
    platform::changeDirectory(startDirectory);
    EXPECT_EQ(settings.ownCall, "PA0CUR");
    // A file found through the current directory is reported by its bare name, without a path.
    EXPECT_NE(videoText().find("\xFE Reading    : PAKPOST.CFG\n"), std::string::npos)
        << videoText();
}

// At the end the screen goes to standard error, where the death test reads it.
struct ConfigFileDeathTest : ConfigFile {
    void SetUp() override {
        ConfigFile::SetUp();
        // The death test's child process inherits this hook, which runs when the child stops.
        platform::exitProc() = screenToStandardError;
    }
    // Takes the hook out again, so that later tests in the same process do not end with it.
    void TearDown() override { platform::exitProc() = nullptr; }
};

// A call that would split the send line into commands stops the run, on any of the three
// call lines; an empty call line is still an empty call.
TEST_F(ConfigFileDeathTest, ACallWithABlankOrAControlCharacterStops) {
    for (int line : {2, 3, 4}) {
        for (const std::string call : {"A K", "PA0\tX", "X\x1B[2J", "PA0ABC ", "AB\x7F", "\x01"}) {
            std::vector<std::string> lines = validLines();
            lines[std::size_t(line - 1)] = call;
            // The expected text is a regular expression, so the parentheses of the message are
            // escaped. The line number in it tells which of the three calls was refused.
            EXPECT_EXIT(read(lines), testing::ExitedWithCode(1),
                        "ERROR : callname with a blank or control character \\(line " +
                            std::to_string(line) + "\\)\n")
                << line << " \"" << call << "\"";
        }
    }
    std::vector<std::string> lines = validLines();
    lines[1] = "";
    EXPECT_EQ(read(lines).ownCall, "");
}

// A FIFO or a device named PAKPOST.CFG stops at once instead of waiting for a writer or
// reading forever; a directory of that name fails to open, a run-time error stop.
TEST_F(ConfigFileDeathTest, AConfigurationThatIsNoFileStops) {
    // One thing that can stand where the file should be: plant creates it at the given path, and
    // the run then has to end with exitCode and print words.
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> plant;
        int exitCode;
        std::string words;
    };
    const std::string notAFile = "ERROR : PAKPOST.CFG is not a file\\[";
    const Case cases[] = {
        {"a FIFO", [](const std::filesystem::path& p) { mkfifo(p.c_str(), 0600); }, 1, notAFile},
        {"a device",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }, 1,
         notAFile},
        {"a directory",
         [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, 5,
         "Reading    : "},
    };
    for (const Case& c : cases) {
        // A new directory for each case, since the planted entries all use the same name.
        TempDir configDir;
        c.plant(configDir / "PAKPOST.CFG");
        JobSettings settings;
        settings.configDir = configDir.str();
        EXPECT_EXIT(readConfigFile(settings), testing::ExitedWithCode(c.exitCode), c.words)
            << c.what;
    }
}

TEST(LoadDefaults, SetsTheBuiltInValues) {
    startPlatformForTests();
    JobSettings s;
    // The fields are first set to values other than the defaults, so the checks pass only if
    // loadDefaults writes them and does not rely on a fresh JobSettings.
    s.batchRun = s.aborted = true;
    s.splitSize = 1;
    s.encoderDir = "X";
    loadDefaults(s);
    EXPECT_EQ(s.toCall, "USERS");
    EXPECT_EQ(s.homeBbs, "NOCALL");
    EXPECT_EQ(s.messageType, "B");
    EXPECT_EQ(s.outputFile, "PAKPOST.OUT");
    EXPECT_EQ(s.splitSize, 5000);
    EXPECT_EQ(s.encoderDir, "");
    EXPECT_FALSE(s.batchRun);
    EXPECT_FALSE(s.aborted);
}

} // namespace
