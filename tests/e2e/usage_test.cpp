// The usage and version switches: plain text on standard output, whatever standard
// output is, with no configuration anywhere; the screen is never set up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pty_session.h"
#include "start_scene.h"

namespace {

struct Switch {
    const char* word;
    const char* shows; // a piece of the text
};
const Switch switches[] = {
    {"--help", "Usage:"},
    {"-h", "  9  work directory"},
    {"--version", "pakpost (PAKPOST) 2.35"},
    {"-V", "pakpost (PAKPOST) 2.35"},
};

TEST(UsageSwitches, PlainTextOnATerminalWithoutAConfiguration) {
    TempDir empty;
    for (const Switch& s : switches) {
        PtySession pty(buildPath("pakpost"), {s.word},
                       {"PAKPOST=" + empty.str(), "TERM=xterm-256color"}, empty.str());
        int status = pty.finish();
        ASSERT_TRUE(WIFEXITED(status)) << s.word;
        EXPECT_EQ(WEXITSTATUS(status), 0) << s.word;
        EXPECT_NE(pty.output.find(s.shows), std::string::npos) << s.word << "\n" << pty.output;
        EXPECT_EQ(pty.output.find('\x1b'), std::string::npos) << s.word << "\n" << pty.output;
        EXPECT_EQ(pty.output.find("PAKPOST.CFG not found"), std::string::npos) << pty.output;
    }
}

TEST(UsageSwitches, TheSameTextIntoAPipe) {
    start::Scene scene; // no PAKPOST.CFG written
    ProgramRun help = scene.run({"--help", "file.zip"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.output.starts_with("Usage:\n")) << help.output;
    EXPECT_TRUE(help.output.ends_with("man pakpost\n")) << help.output;
    for (char c : help.output)
        EXPECT_TRUE(c == '\n' || (c >= ' ' && c < 127)) << int(c);
    EXPECT_EQ(scene.run({"--version"}).output, "pakpost (PAKPOST) 2.35\n");
}

// Both programs answer the same four switches the same way, each pointing at its page.
TEST(UsageSwitches, OneConventionForBothPrograms) {
    for (const char* name : {"pakpost", "pakpost-send"}) {
        for (const char* word : {"-h", "--help", "-V", "--version"}) {
            SCOPED_TRACE(std::string(name) + " " + word);
            ProgramSpec spec;
            spec.program = buildPath(name);
            spec.args = {word};
            const ProgramRun run = runProgram(spec);
            EXPECT_EQ(run.exitCode, 0);
            if (word[1] == 'V' || word[2] == 'v')
                EXPECT_EQ(run.output, std::string(name) + " (PAKPOST) 2.35\n");
            else
                EXPECT_TRUE(run.output.ends_with("man " + std::string(name) + "\n")) << run.output;
        }
    }
}

// Only the first parameter can be a switch; a file whose name begins with '-' is named
// with its directory, and the job runs on it.
TEST(UsageSwitches, AFileNamedLikeASwitchIsReachedThroughItsDirectory) {
    start::Scene scene;
    scene.writeConfig(scene.validLines());
    writeFile(scene.start / "-h", std::string(3000, 'x'));
    ProgramRun run = scene.run({"./-h", "PA0ABC", "PI8ABC"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(readFile(scene.start / "PAKPOST.OUT").find("-H 1/1\r\n"), std::string::npos)
        << run.output;
}

} // namespace
