// pakpost-command as a program: it runs what the command line names, directly, with
// DOS paths turned into host paths and standard output sent where it is told.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dosfs/dos_files.h"
#include "platform/process/exec.h"
#include "support/platform_start.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// Each test works in its own directory, which holds the argument-writing child under the name
// report. run() starts the command processor there, the processor starts the child, and argsSeen()
// reads the args.txt the child left, so a test sees both the processor's result and what really
// reached the program.
class Processor : public ::testing::Test {
  protected:
    void SetUp() override {
        startPlatformForTests();
        // The copy is lower-case and has no extension, so commands that say REPORT.EXE also test
        // the lookup of DOS names.
        std::filesystem::copy_file(PAKPOST_ARGS_CHILD, dir / "report");
    }
    // The whole line travels as one argument after /C, so splitting it into words is left to the
    // processor.
    ProgramRun run(const std::string& line) {
        return runProgram({buildPath("pakpost-command"), {"/C", line}, dir.str(), {}, {}, ""});
    }
    // The child rewrites args.txt on each run, so this shows the latest run that reached it; call
    // it before starting another.
    std::vector<std::string> argsSeen() {
        std::vector<std::string> result;
        std::string text = readFile(dir / "args.txt");
        // Only text closed by a newline counts, which the child writes after each argument. An
        // empty argument gives an empty entry.
        for (std::size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
            result.push_back(text.substr(at, nl - at));
        return result;
    }
    std::string dosDir() { return platform::dosPathOfHost(dir.str()); }
    TempDir dir;
};

} // namespace

TEST_F(Processor, RunsTheProgramAndEndsWithItsExitCode) {
    // The child's 3 differs from the processor's own codes tested below, 1 and 2, so it can only
    // have been passed through.
    ProgramRun r = run("REPORT.EXE one two");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.output, "to standard output\n");
    EXPECT_EQ(argsSeen(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(run(dosDir() + "\\REPORT").exitCode, 3) << "by its full DOS path";
    EXPECT_EQ(run("true").exitCode, 0) << "a bare name along PATH";
}

TEST_F(Processor, AProgramThatCannotBeFoundEndsWithTwo) {
    // A bare name, a path with a drive and a path from the root must all fail alike.
    for (const char* line : {"NOTHERE.EXE a b", "C:\\NO\\SUCH\\7PLUS.EXE x", "\\7PLUS.EXE"}) {
        ProgramRun r = run(line);
        EXPECT_EQ(r.exitCode, 2) << line;
        EXPECT_NE(r.output.find("Bad command or file name"), std::string::npos) << line;
    }
    EXPECT_EQ(
        runProgram({buildPath("pakpost-command"), {"REPORT"}, dir.str(), {}, {}, ""}).exitCode, 1)
        << "without /C there is nothing to do";
}

TEST_F(Processor, OutputGoesWhereTheRedirectionSays) {
    // The order of these runs matters: the first to OUT.TXT creates it, '>>' adds a second line,
    // and the last '>' cuts it back to one.
    EXPECT_EQ(run("REPORT > NUL").output, "");
    EXPECT_EQ(run("REPORT >nul").output, "");
    EXPECT_EQ(run("REPORT > OUT.TXT").output, "");
    EXPECT_EQ(readFile(dir / "OUT.TXT"), "to standard output\n");
    EXPECT_EQ(run("REPORT >>OUT.TXT").output, "");
    EXPECT_EQ(readFile(dir / "OUT.TXT"), "to standard output\nto standard output\n");
    EXPECT_EQ(run("REPORT >OUT.TXT").exitCode, 3);
    EXPECT_EQ(readFile(dir / "OUT.TXT"), "to standard output\n");
    // Earlier runs left this file; unless it goes, its presence below would not show whether the
    // child ran.
    std::filesystem::remove(dir / "args.txt");
    EXPECT_EQ(run("REPORT > NOSUCH\\OUT.TXT").exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "args.txt")) << "a failed redirection runs nothing";
}

TEST_F(Processor, DosPathsAmongTheArgumentsArriveAsHostPaths) {
    std::filesystem::create_directory(dir / "Ham Radio");
    writeFile(dir / "Ham Radio" / "antenna_design_v2.zip", "x");
    // Both names are cut to eight characters, with the blank in "Ham Radio" as an underscore. The
    // host path contains that blank, yet must arrive as one argument, and the redirection must not
    // arrive at all.
    ProgramRun r = run("REPORT " + dosDir() + "\\HAM_RADI\\ANTENNA_.ZIP -y -t /EX -sb 5000 > NUL");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(argsSeen(),
              (std::vector<std::string>{(dir / "Ham Radio" / "antenna_design_v2.zip").string(),
                                        "-y", "-t", "/EX", "-sb", "5000"}));
}

// The encoder's command line as the program hands it over: through EXEC, the command
// processor and the DOS name of the file, one argument arrives and nothing else runs.
TEST_F(Processor, ShellCharactersInAFileNameRunNothing) {
    // Each name holds a command that a shell would run: a list, two kinds of substitution, and a
    // pipe.
    for (std::string name :
         {"a;touch X;b.zip", "$(touch Y).zip", "`touch Z`.zip", "a|touch W&.zip"}) {
        writeFile(dir / name, "x");
        std::string dosName = dosDir() + "\\" + platform::dosNameOf(name);
        // execProgram() is given no directory, so the test itself moves to where argsSeen() looks
        // for args.txt.
        ASSERT_EQ(platform::changeDirectory(dosDir()), DosError::none);
        std::string tail =
            "/C " + dosDir() + "\\REPORT.EXE " + dosName + " -y -t /EX -sb 5000 > NUL";
        // This 0 says only that the child was run; its exit code is fetched separately.
        EXPECT_EQ(
            platform::execProgram(platform::dosPathOfHost(buildPath("pakpost-command")), tail), 0);
        EXPECT_EQ(platform::childExitCode(), 3) << name;
        EXPECT_EQ(argsSeen(), (std::vector<std::string>{(dir / name).string(), "-y", "-t", "/EX",
                                                        "-sb", "5000"}))
            << name;
        // Removed so that the next name's DOS form is looked up without this file beside it.
        std::filesystem::remove(dir / name);
    }
    // X, Y, Z and W are what the touch commands would make; the other two are pieces left if a
    // name were split.
    for (const char* made : {"X", "Y", "Z", "W", "b.zip", ".zip"})
        EXPECT_FALSE(std::filesystem::exists(dir / made)) << made;
}

// A line longer than a DOS tail reaches the program whole through CMDLINE, as EXEC
// hands it over; a CMDLINE that is not the line given is left alone.
TEST_F(Processor, ALineLongerThanTheTailArrivesWhole) {
    // The relative path alone has 60 + 1 + 60 + 1 + 15 = 137 characters; the assertion below
    // checks that the finished line really passes the limit.
    const std::string deep = std::string(60, 'd') + "/" + std::string(60, 'e') + "/source_file.zip";
    writeFile(dir / deep, "x");
    const std::string source = platform::dosPathOfHost((dir / deep).string());
    const std::string whole = "/C REPORT.EXE " + source + " -y -t /EX -sb 5000 > NUL";
    ASSERT_GT(whole.size(), 126u);
    ASSERT_EQ(platform::changeDirectory(dosDir()), DosError::none);
    std::string command = platform::dosPathOfHost(buildPath("pakpost-command"));
    // The cut tail and the whole line go in side by side, as runSwapped() passes them.
    EXPECT_EQ(platform::execProgram(command, whole.substr(0, 126), whole), 0);
    EXPECT_EQ(platform::childExitCode(), 3);
    EXPECT_EQ(argsSeen(),
              (std::vector<std::string>{(dir / deep).string(), "-y", "-t", "/EX", "-sb", "5000"}));

    // This CMDLINE is short and names other words, so the arguments given must win.
    ProgramRun r = runProgram({buildPath("pakpost-command"),
                               {"/C", "REPORT", "one"},
                               dir.str(),
                               {"CMDLINE=/C OTHER two"},
                               {},
                               ""});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(argsSeen(), std::vector<std::string>{"one"});
}

// Two directories with one DOS name: the full DOS path that the program shows for a
// file in the second leads the command processor, a process of its own, there too.
TEST_F(Processor, ADosPathThisProgramShowedLeadsTheChildToTheSamePlace) {
    // Both directories shorten to PROJECTS and hold the same content, so only the path the child
    // reports tells them apart.
    writeFile(dir / "projects-2023" / "file.zip", "x");
    writeFile(dir / "projects-2024" / "file.zip", "x");
    // The test moves its own process about, so the starting directory is kept and restored at the
    // end.
    std::string start = platform::currentDirectory().value;
    ASSERT_EQ(platform::changeDirectory(dosDir() + "\\projects-2024"), DosError::none);
    std::string source = platform::fullPath("file.zip");
    // The compared ending is 18 characters: two backslashes and two names of eight. It proves that
    // the path shown is the ambiguous one.
    ASSERT_EQ(source.substr(source.size() - 18), "\\PROJECTS\\FILE.ZIP");
    // Leaving projects-2024 means the current directory cannot help to find the file, and puts
    // args.txt where argsSeen() reads it.
    ASSERT_EQ(platform::changeDirectory(dosDir()), DosError::none);
    std::string tail = "/C REPORT.EXE " + source + " > NUL";
    EXPECT_EQ(platform::execProgram(platform::dosPathOfHost(buildPath("pakpost-command")), tail),
              0);
    EXPECT_EQ(platform::childExitCode(), 3);
    EXPECT_EQ(argsSeen(), std::vector<std::string>{(dir / "projects-2024" / "file.zip").string()});
    platform::changeDirectory(start);
}
