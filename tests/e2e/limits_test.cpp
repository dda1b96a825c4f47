// Runs under odd conditions, as scripts and cron make them: a file-size limit, closed
// standard streams, and a configuration file that is a FIFO or a device.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "batch_support.h"

namespace {

using namespace batch;

// The job run through bash with `ulimit -f` blocks of 1024 bytes.
ProgramRun runUnderFileSizeLimit(const BatchJob& job, int kilobytes,
                                 std::vector<std::string> args) {
    ProgramSpec spec = job.spec(std::move(args));
    spec.args.insert(
        spec.args.begin(),
        {"-c", "ulimit -f " + std::to_string(kilobytes) + "; exec \"$0\" \"$@\"", spec.program});
    spec.program = "/bin/bash";
    return runProgram(spec);
}

// Under a limit smaller than the upload file: the expanded memory cannot be made and the
// swap file is used; the upload write fails as on a full disk; every part is either in
// the upload file or still in the work directory; no swap or lock file is left.
TEST(Limits, AFileSizeLimitEndsInRuntimeError101WithNoPartLost) {
    BatchJob job;
    writeFile(job.start / "FILE.ZIP", randomBytes(60000));
    ProgramRun run = runUnderFileSizeLimit(job, 40, {"FILE.ZIP"});
    ASSERT_EQ(run.exitCode, 101) << run.output;
    EXPECT_TRUE(inOrder(run.output, {" bytes on disk", report("Number of 7+ parts : 15"),
                                     report("Merging : "), "\nRuntime error 101 at "}));
    const std::string upload = readFile(job.start / "PAKPOST.OUT");
    EXPECT_LE(upload.size(), 40u * 1024);
    std::vector<std::string> left = namesIn(job.work);
    ASSERT_FALSE(left.empty());
    // The parts from the first whose message did not fit on are all still there.
    const int firstLeft = std::stoi(left.front().substr(left.front().size() - 2), nullptr, 16);
    for (int part = 1; part < firstLeft; ++part) {
        char number[9];
        std::snprintf(number, sizeof number, "%02x", part);
        EXPECT_NE(upload.find("FILE.ZIP " + std::to_string(part) + "/15 "), std::string::npos)
            << part;
        EXPECT_FALSE(fs::exists(job.work / (std::string("file.p") + number))) << part;
    }
    EXPECT_EQ(left.size(), std::size_t(15 - firstLeft + 1));
    for (const std::string& name : left)
        EXPECT_EQ(name.substr(0, 6), "file.p") << name;
}

TEST(Limits, ClosedStandardStreams) {
    // No input at all: the prompts end as at the end of the input.
    BatchJob interactive;
    StartedProgram noInput = startProgram(interactive.spec({}), {0});
    ProgramRun abandoned = finishProgram(noInput, 60);
    EXPECT_EQ(abandoned.exitCode, 254) << abandoned.output;
    EXPECT_NE(abandoned.output.find(report("Programma afgebroken...")), std::string::npos)
        << abandoned.output;

    // No output: the job is done all the same.
    for (std::vector<int> closed :
         {std::vector<int>{1}, std::vector<int>{1, 2}, std::vector<int>{0, 1, 2}}) {
        BatchJob batch;
        writeFile(batch.start / "FILE.ZIP", randomBytes(20000));
        StartedProgram started = startProgram(batch.spec({"FILE.ZIP"}), closed);
        ProgramRun run = finishProgram(started, 60);
        EXPECT_EQ(run.exitCode, 0) << closed.size();
        EXPECT_NE(readFile(batch.start / "PAKPOST.OUT").find("FILE.ZIP 5/5 "), std::string::npos)
            << closed.size();
        EXPECT_TRUE(namesIn(batch.work).empty()) << closed.size();
    }
}

// A configuration that is a FIFO (nobody writing) or a device ends the run at once with
// an error line; a directory keeps its run-time error stop.
TEST(Limits, AConfigurationThatIsNoFileEndsAtOnce) {
    struct Case {
        const char* what;
        void (*plant)(const fs::path&);
        int exitCode;
        std::string words;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& p) { mkfifo(p.c_str(), 0600); }, 1,
         report("ERROR : PAKPOST.CFG is not a file[")},
        {"a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, 1,
         report("ERROR : PAKPOST.CFG is not a file[")},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }, 5,
         "Runtime error 5 at readConfigFile"},
    };
    for (const Case& c : cases) {
        BatchJob job;
        fs::remove(job.configDir / "PAKPOST.CFG");
        c.plant(job.configDir / "PAKPOST.CFG");
        writeFile(job.start / "FILE.ZIP", randomBytes(2000));
        StartedProgram started = startProgram(job.spec({"FILE.ZIP"}));
        ProgramRun run = finishProgram(started, 10);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find(c.words), std::string::npos) << c.what << "\n" << run.output;
        EXPECT_FALSE(fs::exists(job.start / "PAKPOST.OUT")) << c.what;
    }
}

} // namespace
