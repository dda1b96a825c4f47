// A work directory that others share, such as /tmp: links planted at the names the job
// uses, a second job started while the first one runs, and what a killed job leaves.
#include <gtest/gtest.h>
#include <signal.h>

#include "batch_support.h"

namespace {

using namespace batch;

const std::string noSwap = report("ERROR : can not swap memmory for 7PLUS !");

// Every send line ("SB ALL @ BBS < CALL") has its six words, and no byte below the
// blank in it; there are as many as expected.
bool sendLinesClean(const std::string& upload, int expected) {
    int count = 0;
    for (std::size_t begin = 0; begin < upload.size();) {
        std::size_t end = upload.find("\r\n", begin);
        if (end == std::string::npos) end = upload.size();
        const std::string line = upload.substr(begin, end - begin);
        begin = end + 2;
        if (line.rfind("SB ", 0) != 0 && line.rfind("SP ", 0) != 0) continue;
        for (char c : line)
            if (static_cast<unsigned char>(c) < 32 || c == 127) return false;
        if (std::count(line.begin(), line.end(), ' ') != 5) return false;
        ++count;
    }
    return count == expected;
}

TEST(SharedWorkDirectory, ALinkAtTheSwapFileNameIsNeverFollowed) {
    struct Case {
        const char* linkName;
        bool expandedMemory;
    };
    const Case cases[] = {{"12345678.SWP", false}, {"12345678.swp", false}, {"12345678.SWP", true}};
    for (const Case& c : cases) {
        BatchJob job;
        if (!c.expandedMemory) job.env = {"PAKPOST_EMS=0"};
        writeFile(job.root.path / "secret.txt", "the user's own text");
        fs::create_symlink(job.root.path / "secret.txt", job.work / c.linkName);
        writeFile(job.start / "FILE.ZIP", randomBytes(20000));
        ProgramRun run = job.run({"FILE.ZIP"});
        SCOPED_TRACE(std::string(c.linkName) + (c.expandedMemory ? " with EMS" : " on disk"));
        EXPECT_EQ(readFile(job.root.path / "secret.txt"), "the user's own text");
        EXPECT_TRUE(fs::is_symlink(job.work / c.linkName));
        if (c.expandedMemory) {
            EXPECT_EQ(run.exitCode, 0) << run.output;
            EXPECT_TRUE(inOrder(run.output, {" bytes in EMS", report("Number of 7+ parts : 5")}));
        } else {
            EXPECT_EQ(run.exitCode, 1) << run.output;
            EXPECT_NE(run.output.find(noSwap), std::string::npos) << run.output;
            EXPECT_FALSE(fs::exists(job.start / "PAKPOST.OUT"));
        }
        EXPECT_EQ(namesIn(job.work), std::vector<std::string>{c.linkName});
    }
}

// PAKPOST reads the part files and deletes them; it never writes to one, so a link at a
// part name leaves its target as it was.
TEST(SharedWorkDirectory, PakpostNeverWritesThroughALinkAtAPartName) {
    BatchJob job;
    writeFile(job.root.path / "secret.txt", "the user's own text");
    job.useScriptEncoder("trap 'rm -f file.p02; ln -s \"" +
                         (job.root.path / "secret.txt").string() + "\" file.p02' EXIT\n'" +
                         std::string(PAKPOST_BUILD_DIR) + "/7plus' \"$@\"; exit $?\n");
    writeFile(job.start / "FILE.ZIP", randomBytes(20000));
    ProgramRun run = job.run({"FILE.ZIP"});
    EXPECT_EQ(readFile(job.root.path / "secret.txt"), "the user's own text") << run.output;
    if (run.exitCode != 0) {
        EXPECT_NE(run.output.find(report("ERROR")), std::string::npos) << run.output;
    }
}

// The second job, started while the first one's encoder runs with its memory image in
// the swap file, stops at once in its own words; the first finishes with its own parts.
TEST(SharedWorkDirectory, OneJobAtATimeInAWorkDirectory) {
    BatchJob first;
    StartedProgram running = startWithWaitingEncoder(first, "FIRST.ZIP", 1);
    ASSERT_TRUE(waitUntilExists(first.root.path / "started"));
    const std::vector<std::string> workBefore = namesIn(first.work);
    EXPECT_EQ(workBefore, (std::vector<std::string>{"12345678.SWP", "PAKPOST.LCK"}));
    const std::string swapBefore = readFile(first.work / "12345678.SWP");

    BatchJob second;
    second.env = {"PAKPOST_EMS=0"};
    Config shared;
    shared.workDir = first.work.string();
    second.configure(shared);
    writeFile(second.start / "SECOND.ZIP", randomBytes(30000, 2));
    ProgramRun refused = second.run({"SECOND.ZIP"});
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_TRUE(
        inOrder(refused.output, {report("accessing tmp disk/dir (" + first.work.string() + ")"),
                                 report("ERROR : tmp disk/dir in use by another PAKPOST job")}));
    EXPECT_EQ(refused.output.find("Reserving"), std::string::npos) << refused.output;
    EXPECT_EQ(namesIn(first.work), workBefore);
    EXPECT_EQ(readFile(first.work / "12345678.SWP"), swapBefore);
    EXPECT_FALSE(fs::exists(second.start / "PAKPOST.OUT"));

    writeFile(first.root.path / "go", "");
    ProgramRun finished = finishProgram(running);
    EXPECT_EQ(finished.exitCode, 0) << finished.output;
    const std::string upload = readFile(first.start / "PAKPOST.OUT");
    for (int part = 1; part <= 5; ++part)
        EXPECT_NE(upload.find("FIRST.ZIP " + std::to_string(part) + "/5 "), std::string::npos)
            << part;
    EXPECT_EQ(upload.find("SECOND"), std::string::npos);
    EXPECT_TRUE(sendLinesClean(upload, 5)) << upload;
    EXPECT_TRUE(namesIn(first.work).empty());
}

// A job killed while its encoder runs leaves its swap file and lock file behind, held by
// nobody; the next job replaces them and finishes.
TEST(SharedWorkDirectory, WhatAKilledJobLeftDoesNotStopTheNext) {
    BatchJob job;
    StartedProgram running = startWithWaitingEncoder(job, "FILE.ZIP");
    ASSERT_TRUE(waitUntilExists(job.root.path / "started"));
    kill(-running.pid, SIGKILL);
    finishProgram(running);
    ASSERT_EQ(namesIn(job.work), (std::vector<std::string>{"12345678.SWP", "PAKPOST.LCK"}));

    job.configure(Config{});
    ProgramRun run = job.run({"FILE.ZIP"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(inOrder(run.output, {" bytes on disk", report("Swap Exec Status : 0"),
                                     report("Number of 7+ parts : 5")}));
    EXPECT_TRUE(namesIn(job.work).empty());
    EXPECT_NE(readFile(job.start / "PAKPOST.OUT").find("FILE.ZIP 5/5 "), std::string::npos);
}

// The swap file spoilt while the encoder runs: the image cannot come back, the program
// ends with 254 at once, and the log still shows the run up to there.
TEST(SharedWorkDirectory, AFatalSwapExitStillWritesTheLog) {
    BatchJob job;
    job.env = {"PAKPOST_EMS=0"};
    job.useScriptEncoder(thenBundledEncoder(": > 12345678.SWP"));
    writeFile(job.start / "FILE.ZIP", randomBytes(20000));
    ProgramRun run = job.run({"FILE.ZIP"});
    EXPECT_EQ(run.exitCode, 254) << run.output;
    EXPECT_TRUE(inOrder(run.output, {report("Batch run active..."), report("Reserving "),
                                     " bytes on disk", report("Command processor : ")}));
    EXPECT_EQ(run.output.find("Swap Exec Status"), std::string::npos) << run.output;

    // What it left is nobody's: the next job goes through.
    job.configure(Config{});
    ProgramRun next = job.run({"FILE.ZIP"});
    EXPECT_EQ(next.exitCode, 0) << next.output;
    EXPECT_TRUE(namesIn(job.work).empty());
}

} // namespace
