// The command line as a user gives it: the help switch and the checks of a batch run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "start_scene.h"

namespace {

using start::report;
using start::Scene;

TEST(BatchRun, SplitSizeOutOfRangeStops) {
    Scene scene;
    scene.writeConfig(scene.validLines());
    writeFile(scene.start / "file.zip", "data");
    for (std::string size : {"40000", "0", "499", "36001", "abc", "5000 "}) {
        ProgramRun run = scene.run({"file.zip", "PA0ABC", "PI8ABC", size});
        EXPECT_EQ(run.exitCode, 1) << size;
        EXPECT_TRUE(run.output.ends_with(report("Batch run active...\n\n") +
                                         report("ERROR : wrong split size (5)\n")))
            << size << "\n"
            << run.output;
        EXPECT_EQ(run.output.find("PAKPOST  v2.35"), std::string::npos) << run.output;
    }
}

TEST(HelpSwitch, OnlyExactlySlashQuestionMark) {
    Scene scene;
    scene.writeConfig(scene.validLines());
    ProgramRun help = scene.run({"/?", "file.zip", "PA0ABC", "PI8ABC", "40000"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("Gebruik : PAKPOST [bestandsnaam] [optie's]"), std::string::npos)
        << help.output;
    EXPECT_EQ(help.output.find("Batch run"), std::string::npos) << help.output;

    // Anything else in the first place is a file name, and starts a batch run.
    ProgramRun other = scene.run({"/h", "A", "B", "1"});
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_NE(other.output.find(report("Batch run active...")), std::string::npos) << other.output;
    EXPECT_EQ(other.output.find("Gebruik"), std::string::npos) << other.output;
}

} // namespace
