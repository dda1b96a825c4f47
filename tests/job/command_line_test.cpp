/*
 * Runs the command line reader on made-up parameters and checks the settings it leaves and the
 * warnings it puts on the screen. The fixture works in a scratch directory; its run helper
 * installs the parameters as the program's environment, fills the settings with defaults and two
 * configured calls, and only then reads the command line. A value that is not taken therefore
 * shows up as the configured or default one. Parameters that must stop the program are run as
 * death tests, in a child process.
 */
#include "job/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job/config.h"
#include "job/settings.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/environment.h"
#include "support/platform_start.h"
#include "support/temp_dir.h"
#include "video_rows.h"

namespace {

// The settings as the configuration file left them before the command line is read.
constexpr const char* configToCall = "ALL";
constexpr const char* configHomeBbs = "PI8XYZ";

// Makes a scratch directory the current one, so relative parameters such as file.zip resolve
// there, and remembers the directory to go back to.
struct CommandLine : testing::Test {
    TempDir dir;
    std::string startDirectory;

    void SetUp() override {
        startPlatformForTests();
        writeFile(dir / "file.zip", "x");
        writeFile(dir / "my.file.tar.gz", "x");
        std::filesystem::create_directory(dir / "sub");
        startDirectory = platform::currentDirectory().value;
        ASSERT_EQ(platform::changeDirectory(dir.str()), DosError::none);
        platform::clrScr();
    }
    // The current directory has to be left before the TempDir member is destroyed. The parameters
    // are reset as well, since the ones from run pointed into strings that are gone by now.
    void TearDown() override {
        platform::changeDirectory(startDirectory);
        char* argv[] = {name, nullptr};
        platform::initEnvironment(1, argv, environ);
    }

    // The arguments are taken by value because argv needs writable characters. The strings stay
    // alive until readCommandLine has returned.
    JobSettings run(std::vector<std::string> args) {
        std::vector<char*> argv{name};
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // The closing null pointer is in the vector but does not count as an argument, hence the
        // minus one.
        platform::initEnvironment(int(argv.size()) - 1, argv.data(), environ);
        JobSettings settings;
        // Defaults go in first: loadDefaults sets both calls, so in the other order it would wipe
        // out the configured ones.
        loadDefaults(settings);
        settings.toCall = configToCall;
        settings.homeBbs = configHomeBbs;
        readCommandLine(settings);
        return settings;
    }

    static inline char name[] = "pakpost";
};

// /BETA as the first parameter makes the parameters after it count for nothing: the call and the
// split size of 400 in the last row leave ALL and 5000 in place.
TEST_F(CommandLine, NoParametersOrBetaMeanAnInteractiveRun) {
    const std::vector<std::string> interactive[] = {
        {},
        {"/BETA"},
        {"/BETA", "file.zip", "PA0ABC", "PI8ABC", "400"},
    };
    for (const auto& args : interactive) {
        const JobSettings& s = run(args);
        EXPECT_FALSE(s.batchRun) << args.size();
        EXPECT_EQ(s.sourceFile, "");
        EXPECT_EQ(s.toCall, configToCall);
        EXPECT_EQ(s.splitSize, 5000);
    }
    EXPECT_EQ(videoText().find("Batch run"), std::string::npos);
}

// Upper case, a relative path and a long name all have to lead to a DOS path that maps back to the
// same host file. MY_FILE_.GZ has lost part of the real name, so the way back is checked with
// equivalent() and not by comparing text.
TEST_F(CommandLine, ParameterOneNamingAFileBecomesItsFullDosPath) {
    struct Case {
        std::string parameter, endsWith, hostName;
    };
    const Case cases[] = {
        {"file.zip", "\\FILE.ZIP", "file.zip"},
        {"FILE.ZIP", "\\FILE.ZIP", "file.zip"},
        {"./sub/../file.zip", "\\FILE.ZIP", "file.zip"},
        {"my.file.tar.gz", "\\MY_FILE_.GZ", "my.file.tar.gz"},
    };
    for (const Case& c : cases) {
        const JobSettings& s = run({c.parameter});
        std::string source = s.sourceFile.str();
        EXPECT_TRUE(s.batchRun);
        EXPECT_EQ(source.substr(0, 3), "C:\\") << c.parameter;
        EXPECT_TRUE(source.ends_with(c.endsWith)) << c.parameter << " gave " << source;
        EXPECT_EQ(source.find('/'), std::string::npos) << source;
        DosResult<std::string> host = platform::hostPathOf(source);
        ASSERT_TRUE(host.ok()) << source;
        EXPECT_TRUE(std::filesystem::equivalent(host.value, dir / c.hostName))
            << c.parameter << " gave " << source;
    }
}

// Parameter 1 that leads to no readable regular file stops the run: the end-to-end
// tests (tests/e2e/source_file_test.cpp) see those stops.

// Parameter 1 goes into the settings as its full DOS path and parameter 5 as given:
// whole, or the run stops.
TEST_F(CommandLine, PathsFitWholeOrStop) {
    // Each level adds nine characters, so 30 levels make 270 and go over the 255 a path field
    // holds, whatever the scratch directory is called. The 20 levels below make 180 and leave room
    // for it.
    std::filesystem::path deep = dir.path;
    for (int i = 0; i < 30; ++i)
        deep /= "abcdefgh";
    writeFile(deep / "file.zip", "x");
    std::filesystem::path shallower = dir.path;
    for (int i = 0; i < 20; ++i)
        shallower /= "abcdefgh";
    const std::string fitting = (shallower / "file.zip").string();
    writeFile(fitting, "x");
    const JobSettings& s = run({fitting, "A", "B", "5000", std::string(255, 'o')});
    EXPECT_TRUE(s.sourceFile.view().ends_with("\\ABCDEFGH\\FILE.ZIP")) << s.sourceFile.str();
    EXPECT_EQ(platform::hostPathOf(s.sourceFile).value, fitting);
    EXPECT_EQ(s.outputFile.size(), 255);

    // Makes sure that the path really is too long; otherwise the exit expected next would prove
    // nothing about the limit.
    ASSERT_GT(platform::fullPath((deep / "file.zip").string()).size(), 255u);
    EXPECT_EXIT(run({(deep / "file.zip").string()}), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(run({fitting, "A", "B", "5000", std::string(256, 'o')}), testing::ExitedWithCode(1),
                "");
}

// A dollar sign marks a hexadecimal size: $1388 is 4096 + 768 + 128 + 8 = 5000. Parameters after
// the fifth have no effect.
TEST_F(CommandLine, CallsSplitSizeAndUploadFile) {
    const JobSettings& given = run({"file.zip", "PA0ABC", "PI8ABC", "$1388", "P", "extra", "more"});
    EXPECT_EQ(given.toCall, "PA0ABC");
    EXPECT_EQ(given.homeBbs, "PI8ABC");
    EXPECT_EQ(given.splitSize, 5000);
    EXPECT_EQ(given.outputFile, "P"); // names the upload file, not the message type
    EXPECT_EQ(given.messageType, "B");

    // Seven characters are one too many for a call. The configured calls stay, and with no fifth
    // parameter the upload file keeps its default name.
    const JobSettings& tooLong = run({"file.zip", "PA0ABCD", "PI8ABCD"});
    EXPECT_EQ(tooLong.toCall, configToCall);
    EXPECT_EQ(tooLong.homeBbs, configHomeBbs);
    EXPECT_EQ(tooLong.outputFile, "PAKPOST.OUT");

    const std::pair<std::string, std::int32_t> sizes[] = {
        {"500", 500}, {"36000", 36000}, {" 12000", 12000}};
    for (const auto& [text, size] : sizes)
        EXPECT_EQ(run({"file.zip", "A", "B", text}).splitSize, size) << text;
}

// A call that would split the send line, an empty one or one too long is not taken, and
// says so.
TEST_F(CommandLine, CallsThatWouldSplitTheSendLineCountAsNotGiven) {
    const std::string calls[] = {"A\rK 1",  "A K",      "",     " ",      "\tPA0",
                                 "PA0\x7F", "X\x1B[2J", "A\nB", "PA0ABCD"};
    // The same text is given as both calls, so two warnings are expected. The screen is cleared
    // each time, or warnings from the call before would be found.
    for (const std::string& call : calls) {
        platform::clrScr();
        const JobSettings& s = run({"file.zip", call, call});
        EXPECT_EQ(s.toCall, configToCall) << call;
        EXPECT_EQ(s.homeBbs, configHomeBbs) << call;
        const std::string screen = videoText();
        const std::string warning = "\xFE WARNING : incorrect callname\n";
        const std::size_t first = screen.find(warning);
        ASSERT_NE(first, std::string::npos) << call << "\n" << screen;
        EXPECT_NE(screen.find(warning, first + 1), std::string::npos) << call;
    }
    // Whatever else a call holds is taken, CP437 letters included.
    for (const std::string call : {"PA0ABC", "#1", "\x8E\x99", "A-1/P"}) {
        platform::clrScr();
        EXPECT_EQ(run({"file.zip", call}).toCall, call);
        EXPECT_EQ(videoText().find("incorrect callname"), std::string::npos) << call;
    }
}

} // namespace
