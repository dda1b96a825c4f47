// A call never carries a command into the upload file: whatever the command line, the
// configuration file or the answers to the prompts hold, each send line is the four
// words and the two signs it should be, with no control character in it.
#include <gtest/gtest.h>

#include "batch_support.h"
#include "terminal_scene.h"

namespace {

using namespace batch;

// The send lines of an upload file, in order.
std::vector<std::string> sendLines(const std::string& upload) {
    std::vector<std::string> lines;
    for (std::size_t begin = 0; begin < upload.size();) {
        std::size_t end = upload.find("\r\n", begin);
        if (end == std::string::npos) end = upload.size();
        std::string line = upload.substr(begin, end - begin);
        begin = end + 2;
        if (line.rfind("SB ", 0) == 0 || line.rfind("SP ", 0) == 0) lines.push_back(line);
    }
    return lines;
}

bool holdsControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
}

const std::string hostile[] = {"A\rK 1", "A K", "", " ", "\tX", "X\x7F", "A\x1B[2J", "A\nB"};

TEST(Calls, OnTheCommandLineSuchACallCountsAsNotGiven) {
    for (const std::string& call : hostile) {
        BatchJob job;
        writeFile(job.start / "FILE.ZIP", randomBytes(7000));
        ProgramRun run = job.run({"FILE.ZIP", call, call});
        SCOPED_TRACE(call);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(inOrder(run.output,
                            {report("Batch run active..."), report("WARNING : incorrect callname"),
                             report("WARNING : incorrect callname"), report("Let's start...")}));
        EXPECT_EQ(sendLines(readFile(job.start / "PAKPOST.OUT")),
                  std::vector<std::string>(2, "SB USERS @ HOMBBS < MYCALL"));
    }
}

TEST(Calls, InTheConfigurationSuchACallStopsTheRun) {
    for (int line : {2, 3, 4}) {
        for (const std::string call : {"A K", "A\tB", "A\x1B[2J", "PA0ABC "}) {
            BatchJob job;
            Config config;
            (line == 2 ? config.ownCall : line == 3 ? config.toCall : config.homeBbs) = call;
            job.configure(config);
            writeFile(job.start / "FILE.ZIP", randomBytes(7000));
            ProgramRun run = job.run({"FILE.ZIP"});
            SCOPED_TRACE(std::to_string(line) + " [" + call + "]");
            EXPECT_EQ(run.exitCode, 1) << run.output;
            EXPECT_NE(
                run.output.find(report("ERROR : callname with a blank or control character (line " +
                                       std::to_string(line) + ")")),
                std::string::npos)
                << run.output;
            EXPECT_FALSE(fs::exists(job.start / "PAKPOST.OUT"));
            EXPECT_TRUE(namesIn(job.work).empty());
        }
    }
}

// Answers piped in: blanks and control characters never reach the call fields.
TEST(Calls, AtThePromptsSuchCharactersNeverReachACall) {
    struct Case {
        std::string toCall, homeBbs, sendLine;
    };
    const Case cases[] = {
        {"a\rk 1", "b b\x1B", "SB AK1 @ bb < MYCALL"},
        {"pa0\tabc", "\x01\x02pi8\x7F", "SB PA0ABC @ pi8 < MYCALL"},
        {" \t ", "\x1B", "SB USERS @ HOMBBS < MYCALL"}, // nothing left: the default
    };
    for (const Case& c : cases) {
        BatchJob job;
        writeFile(job.start / "FILE.ZIP", randomBytes(7000));
        ProgramSpec spec = job.spec({});
        spec.input = "FILE.ZIP\n" + c.toCall + "\n" + c.homeBbs + "\n\n\n\n\n";
        ProgramRun run = runProgram(spec);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::vector<std::string> lines = sendLines(readFile(job.start / "PAKPOST.OUT"));
        EXPECT_EQ(lines, std::vector<std::string>(2, c.sendLine));
        for (const std::string& line : lines)
            EXPECT_FALSE(holdsControlCharacter(line)) << line;
    }
}

// Typed at the keyboard of a real terminal: the blanks stay out of the calls.
TEST(Calls, BlanksTypedAtTheCallPromptsStayOut) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    BatchJob job;
    writeFile(job.start / "FILE.ZIP", randomBytes(7000));
    TmuxTerminal t(job.start.string(), pakpostCommandLine(job.configDir), job.root.path / "status");
    ASSERT_TRUE(t.waitFor("File name [")) << t.screen();
    t.type("FILE.ZIP");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Destination callname")) << t.screen();
    t.type("pa0 k 1");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Homebbs callname")) << t.screen();
    t.type(" pi8 x ");
    t.keys("Enter");
    for (int i = 0; i < 3; ++i)
        t.keys("Enter"); // upload file, message type, description
    ASSERT_TRUE(t.waitFor("Split size (bytes)")) << t.screen();
    t.keys("Enter");
    EXPECT_EQ(t.waitForExit(), 0) << t.screen();
    EXPECT_EQ(sendLines(readFile(job.start / "PAKPOST.OUT")),
              std::vector<std::string>(2, "SB PA0K1 @ pi8x < MYCALL"));
}

} // namespace
