// The configuration file as a user meets it: found or missing, each check that stops the
// run, and the ones that only warn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "start_scene.h"

namespace {

using start::report;
using start::Scene;

// Written out raw, squares included, because the tests compare it with the very end of the output:
// each blank line and the final newline count, and nothing may follow the last line.
const std::string warningBlock =
    "\n"
    "\n"
    "\u25A0 Warning :\n"
    "\n"
    "  Can't find PAKPOST.CFG , check if PAKPOST is set in environment\n"
    "  place the following setting in your AUTOEXEC.BAT :\n"
    "\n"
    "               SET PAKPOST=<path to pakpost.cfg>\n"
    "    example :  SET PAKPOST=C:\\PACKET\n"
    "    on Linux:  export PAKPOST=$HOME/packet\n"
    "\n"
    "\u25A0 Program terminated...\n";

// The search for the configuration file comes before the arguments are looked at, so even the help
// switch gets no help text and a file name starts no batch run. The "kB free" in front of the
// block pins it directly behind the memory line.
TEST(MissingConfig, WarningBlockAndExitCodeOneWhateverTheCommandLine) {
    Scene scene;
    const std::vector<std::string> commandLines[] = {{}, {"/?"}, {"file.zip", "PA0ABC"}};
    for (const auto& args : commandLines) {
        ProgramRun run = scene.run(args);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(run.output.ends_with("kB free\n" + warningBlock)) << run.output;
        EXPECT_EQ(run.output.find("Dit programma"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Batch run"), std::string::npos) << run.output;
    }
}

// The third argument of run takes PAKPOST out of the environment. The first run finds no file in
// either place and ends with the warning block; the second differs only in the file written to the
// start directory, and its reading line shows the bare name without a directory.
TEST(MissingConfig, PakpostUnsetLooksInTheRootThenTheCurrentDirectory) {
    Scene scene;
    ProgramRun missing = scene.run({}, {}, {"PAKPOST"});
    EXPECT_EQ(missing.exitCode, 1);
    // Joining the two texts demands that the memory line follows the warning at once.
    EXPECT_NE(missing.output.find(report("Warning : Path to PAKPOST not set\n") + report("Memory")),
              std::string::npos)
        << missing.output;
    EXPECT_TRUE(missing.output.ends_with(warningBlock)) << missing.output;

    scene.writeConfig(scene.validLines(), scene.start);
    ProgramRun found = scene.run({"/?"}, {}, {"PAKPOST"});
    EXPECT_EQ(found.exitCode, 0);
    EXPECT_NE(found.output.find(report("Reading    : PAKPOST.CFG\n")), std::string::npos)
        << found.output;
    EXPECT_NE(found.output.find("Dit programma"), std::string::npos) << found.output;
}

// Each case spoils one line of an otherwise valid file. The help switch is the probe: with a good
// file it would print the help text, so the absence of that text shows that the check stopped the
// run first.
TEST(ConfigChecks, EachStopWithItsWordsAndExitCodeOne) {
    const std::string splitSize = report("ERROR : wrong split size(500..36000)");
    const std::string messageType = report("ERROR : wrong msg type (P/B)");
    struct Case {
        int line;
        std::string text, message;
    };
    const Case cases[] = {
        {5, "499", splitSize}, {5, "36001", splitSize}, {5, "5000 ", splitSize},
        {5, "", splitSize},    {5, "5,000", splitSize}, {5, "-5000", splitSize},
        {6, "X", messageType}, {6, "", messageType},    {6, "1", messageType},
    };
    Scene scene;
    for (const Case& c : cases) {
        std::vector<std::string> lines = scene.validLines();
        lines[std::size_t(c.line - 1)] = c.text;
        scene.writeConfig(lines);
        ProgramRun run = scene.run({"/?"});
        std::string where = "line " + std::to_string(c.line) + " \"" + c.text + "\"\n" + run.output;
        EXPECT_EQ(run.exitCode, 1) << where;
        // The newline in front makes the message a line of its own, and ends_with makes it the
        // last one.
        EXPECT_TRUE(run.output.ends_with("\n" + c.message + "\n")) << where;
        EXPECT_NE(run.output.find(scene.readingLine()), std::string::npos) << where;
        EXPECT_EQ(run.output.find("Dit programma"), std::string::npos) << where;
        // The blinking colours of the message stay on the screen, out of the transcript.
        EXPECT_EQ(run.output.find('\x1B'), std::string::npos) << where;
    }
}

// The stop names the line of the file that set the directory, its comments counted.
TEST(ConfigChecks, MissingEncoderStopsBeforeLineTwo) {
    Scene scene;
    std::vector<std::string> lines = scene.validLines();
    lines[0] = scene.start.string();
    lines[1] = "PA0ABCDE"; // would warn if it were read
    lines.insert(lines.begin(), {"# the encoder:", "#"});
    scene.writeConfig(lines);
    ProgramRun run = scene.run({"/?"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.ends_with(
        "\n" + report("ERROR : can't find 7PLUS.EXE[" + scene.start.string() + "\\7PLUS.EXE]\n") +
        "  that directory is line 3 of PAKPOST.CFG; one holding a 7plus program will do\n"))
        << run.output;
    // The eight-character call on the next positional line would have brought a callname warning,
    // so its absence shows that checking ended at the encoder.
    EXPECT_EQ(run.output.find("callname"), std::string::npos) << run.output;
}

TEST(ConfigChecks, AcceptedValuesRunOn) {
    struct Case {
        int line;
        std::string text;
    };
    const Case cases[] = {
        {5, "500"}, {5, "36000"},    {5, "$1388"}, {5, "  5000"}, {6, "personal"},
        {6, "p"},   {6, "Bulletin"}, {2, ""},      {8, ""},       {9, ""},
    };
    Scene scene;
    for (const Case& c : cases) {
        std::vector<std::string> lines = scene.validLines();
        lines[std::size_t(c.line - 1)] = c.text;
        scene.writeConfig(lines);
        ProgramRun run = scene.run({"/?"});
        std::string where = "line " + std::to_string(c.line) + " \"" + c.text + "\"\n" + run.output;
        EXPECT_EQ(run.exitCode, 0) << where;
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << where;
        EXPECT_NE(run.output.find("Dit programma"), std::string::npos) << where;
    }
}

TEST(ConfigChecks, LongCallsWarnAndTheRunGoesOn) {
    Scene scene;
    std::vector<std::string> lines = scene.validLines();
    lines[1] = "PA0ABCD";
    lines[2] = "ALLUSERS";
    scene.writeConfig(lines);
    ProgramRun run = scene.run({"/?"});
    EXPECT_EQ(run.exitCode, 0);
    const std::string warning = report("WARNING : incorrect callname\n");
    // One unbroken text from the reading line to the banner: exactly two warnings, one for each
    // long call, with nothing between them.
    EXPECT_NE(run.output.find(scene.readingLine() + "\n" + warning + warning + "PAKPOST  v2.35\n"),
              std::string::npos)
        << run.output;
}

TEST(ConfigChecks, CommentsAndLinesAfterTheNinthChangeNothing) {
    Scene scene;
    std::vector<std::string> lines = scene.validLines();
    // Each of these would stop the run if it counted as a positional line.
    lines.insert(lines.begin() + 4, "# 499");
    lines.insert(lines.begin() + 6, "#X");
    lines.insert(lines.begin(), "#" + scene.start.string());
    lines.push_back("499");
    lines.push_back("X");
    lines.push_back("PA0ABCDEFG");
    scene.writeConfig(lines);
    ProgramRun run = scene.run({"/?"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    // A long call only warns, so this check, not the exit code, would catch the appended call
    // being read.
    EXPECT_EQ(run.output.find("WARNING"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Dit programma"), std::string::npos) << run.output;
}

TEST(ConfigFileFailure, ADirectoryNamedPakpostCfgIsARuntimeError) {
    Scene scene;
    // The name exists but cannot be read as a file, so the run must not report it as missing. The
    // exit code equals the number of the runtime error.
    std::filesystem::create_directory(scene.config / "PAKPOST.CFG");
    ProgramRun run = scene.run({"/?"});
    EXPECT_EQ(run.exitCode, 5) << run.output;
    EXPECT_NE(run.output.find(scene.readingLine() + "\nRuntime error 5 at "), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("Dit programma"), std::string::npos) << run.output;
}

} // namespace

namespace {

// A path read up to a NUL byte would name another file than the line shows.
TEST(ConfigChecks, ANulByteStopsTheRunWithItsLineNumber) {
    Scene scene;
    for (int line : {1, 7, 9}) {
        std::vector<std::string> lines = scene.validLines();
        // The NUL is added as a counted string; inside a plain literal it would end the text and
        // "more" would be lost.
        lines[std::size_t(line - 1)] += std::string(1, '\0') + "more";
        lines.insert(lines.begin(), "# a comment counts as a line of the file");
        scene.writeConfig(lines);
        ProgramRun run = scene.run({"/?"});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(run.output.ends_with("\n" + report("ERROR : NUL byte in PAKPOST.CFG (line " +
                                                       std::to_string(line + 1) + ")\n")))
            << run.output;
    }
}

// Without file handles to look with, the configuration file is not missing. How many
// handles the program starts with depends on what it inherits: the limit goes up from
// where the program cannot even be loaded.
TEST(ConfigFileFailure, RunningOutOfFileHandlesSaysSo) {
    Scene scene;
    for (bool pakpostSet : {true, false}) {
        SCOPED_TRACE(pakpostSet ? "with PAKPOST" : "without");
        // With PAKPOST unset the file has to lie in the start directory, so both ways of finding
        // it are tried.
        scene.writeConfig(scene.validLines(), pakpostSet ? std::filesystem::path() : scene.start);
        int saidSo = 0;
        for (int limit = 3; limit <= 16; ++limit) {
            ProgramSpec spec;
            // prlimit lowers the limit for the program it starts and leaves the test process with
            // its own handles.
            spec.program = "/usr/bin/prlimit";
            spec.args = {"--nofile=" + std::to_string(limit), "--", buildPath("pakpost"), "/?"};
            spec.directory = scene.start.string();
            spec.env = {"PAKPOST_DELAY_SCALE=0"};
            if (pakpostSet)
                spec.env.push_back("PAKPOST=" + scene.config.string());
            else
                spec.unset = {"PAKPOST"};
            ProgramRun run = runProgram(spec);
            if (run.exitCode == 127) continue; // not loaded
            // Holds at each limit where the program loads, whichever file it fails to open.
            EXPECT_EQ(run.output.find("Can't find PAKPOST.CFG"), std::string::npos) << limit << "\n"
                                                                                    << run.output;
            if (run.output.find(report("ERROR : too many open files, can't ")) !=
                std::string::npos) {
                EXPECT_EQ(run.exitCode, 1) << run.output;
                ++saidSo;
            }
        }
        // Without this the test would also pass if no limit in the range had ever brought the
        // message out.
        EXPECT_GE(saidSo, 1);
    }
}

} // namespace
