// The encoder run of a batch job: its report lines in order, the swap error, the work
// directory that cannot be entered, and file names that a shell would take apart.
#include <gtest/gtest.h>

#include "batch_support.h"

namespace {

using namespace batch;

// The stop on the upload file serves as a window on the work directory: a run that succeeds leaves
// no parts there to look at.
TEST(EncoderRun, ReportsEveryStepInOrderAndLeavesThePartsInTheWorkDirectory) {
    BatchJob job;
    // The upload file is another name of an earlier run's part, so the run stops right
    // after the parts are counted and leaves them where the encoder made them.
    writeFile(job.work / "file.p09", earlierMessage);
    makeOld(job.work / "file.p09");
    // A hard link gives one file two unrelated names in two directories, so comparing paths would
    // not show that the upload file is a part.
    fs::create_hard_link(job.work / "file.p09", job.start / "LINK.OUT");
    Config config;
    config.outputFile = "LINK.OUT";
    job.configure(config);
    writeFile(job.start / "FILE.ZIP", randomBytes(20000));
    ProgramRun run = job.run({"FILE.ZIP"});
    EXPECT_EQ(run.exitCode, 1) << run.output;

    EXPECT_TRUE(
        inOrder(run.output, {report("Let's start..."), report("Path : " + dosPath(job.start)),
                             report("accessing tmp disk/dir (" + job.work.string() + ")"),
                             report("Reserving "), " bytes in EMS", report("Command processor : "),
                             "pakpost-command", report("Swap Exec Status : 0"),
                             report("Back to original drive/dir (" + dosPath(job.start) + ")"),
                             report("Number of 7+ parts : 5"),
                             report("ERROR : output file is a file of the job (")}));
    // The count above is 5 although six files lie here: the earlier file.p09 is not taken for a
    // part of this run, and it is not removed either.
    EXPECT_EQ(namesIn(job.work), (std::vector<std::string>{"file.p01", "file.p02", "file.p03",
                                                           "file.p04", "file.p05", "file.p09"}));
}

TEST(EncoderRun, AnEmptyComspecIsASwapErrorAfterTheWayBack) {
    BatchJob job;
    // Set but empty is not the same as unset. With COMSPEC unset the program uses its own command
    // processor; here the name stays blank and the start fails with status 2.
    job.env = {"COMSPEC="};
    writeFile(job.start / "FILE.ZIP", randomBytes(20000));
    ProgramRun run = job.run({"FILE.ZIP"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The way back comes between the failed status and the error, so the start directory is
    // restored before the run stops.
    EXPECT_TRUE(
        inOrder(run.output, {report("Command processor :\n"), report("Swap Exec Status : 2"),
                             report("Back to original drive/dir (" + dosPath(job.start) + ")"),
                             report("ERROR : swap error !")}));
    EXPECT_EQ(run.output.find("Number of 7+ parts"), std::string::npos);
    EXPECT_EQ(namesIn(job.work), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(job.start / "PAKPOST.OUT"));
}

TEST(EncoderRun, AWorkDirectoryThatCannotBeEnteredRunsTheJobInTheStartDirectory) {
    // A directory that does not exist, a drive that cannot be entered and an empty setting all
    // have to end the same way.
    for (std::string workDir : {"MISSING", "Q:\\", ""}) {
        BatchJob job;
        Config config;
        // MISSING is only a marker, turned into a full path below the job's root that is never
        // created; the other two values go into the configuration as they are.
        config.workDir = workDir == "MISSING" ? (job.root.path / workDir).string() : workDir;
        job.configure(config);
        writeFile(job.start / "FILE.ZIP", randomBytes(20000));
        ProgramRun run = job.run({"FILE.ZIP"});
        ASSERT_EQ(run.exitCode, 0) << workDir << "\n" << run.output;
        // The warning comes three times: before the encoder starts, after it returns and after the
        // parts are counted. The first has its own wording, "tmp drive/dir" and "on default".
        EXPECT_TRUE(
            inOrder(run.output,
                    {report("Path : " + dosPath(job.start)),
                     report("Warning : can't find tmp drive/dir, continue on default drive/dir !"),
                     report("Reserving "), report("Swap Exec Status : 0"),
                     report("Warning : can't find drive/dir, continue in default drive/dir !"),
                     report("Number of 7+ parts : 5"),
                     report("Warning : can't find drive/dir, continue in default drive/dir !")}))
            << workDir;
        EXPECT_EQ(run.output.find("accessing tmp disk/dir"), std::string::npos);
        // The parts were made here, next to the source, and must be gone again once they are in
        // the upload file.
        EXPECT_EQ(namesIn(job.start), (std::vector<std::string>{"FILE.ZIP", "PAKPOST.OUT"}));
        EXPECT_NE(readFile(job.start / "PAKPOST.OUT").find("FILE.ZIP 5/5 4 Kb\r\n"),
                  std::string::npos);
    }
}

// Each name reaches the encoder as one word; nothing in it is run.
TEST(EncoderRun, ShellCharactersInTheFileNameRunNothingElse) {
    // The second name is the 8.3 form expected in the upload. In the first, the semicolon and the
    // blank become underscores and the stem is cut to eight characters, A_TOUCH_; the dollar sign
    // and the backquote stay.
    const std::pair<const char*, const char*> cases[] = {
        {"a;touch X;b.zip", "A_TOUCH_.ZIP"},
        {"$(touch Y).zip", "$_TOUCH_.ZIP"},
        {"`touch Z`.zip", "`TOUCH_Z.ZIP"},
    };
    for (auto [name, dosName] : cases) {
        BatchJob job;
        writeFile(job.start / name, randomBytes(7000));
        ProgramRun run = job.run({name});
        ASSERT_EQ(run.exitCode, 0) << name << "\n" << run.output;
        std::vector<std::string> expected{name, "PAKPOST.OUT"};
        // The place of PAKPOST.OUT depends on the case: "$" sorts before "P", while "a" and the
        // backquote sort after it.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(namesIn(job.start), expected) << name;
        EXPECT_EQ(namesIn(job.work), std::vector<std::string>{}) << name;
        // A touch that ran would leave its file in the directory it ran in. The exact lists above
        // cover the start and work directories; this covers the job's root and the build
        // directory.
        for (const char* planted : {"X", "Y", "Z"}) {
            EXPECT_FALSE(fs::exists(job.root.path / planted)) << name;
            EXPECT_FALSE(fs::exists(fs::path(PAKPOST_BUILD_DIR) / planted)) << name;
        }
        // 7000 bytes make two parts, so 2/2 shows that the last one arrived as well.
        EXPECT_NE(readFile(job.start / "PAKPOST.OUT").find(std::string(dosName) + " 2/2 4 Kb\r\n"),
                  std::string::npos)
            << name;
    }
}

} // namespace
