// The upload file is never a file of the job: the same file on disk under any name is
// refused before anything is written, and the file itself stays as it was.
#include "job/upload_target.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembly_fixture.h"
#include "job/upload_file.h"

namespace {

struct TargetCase {
    const char* what;
    std::string upload; // relative to the start directory
    bool refused;
};

TEST_F(Assembly, AnUploadPathLeadingToAFileOfTheJobIsRefused) {
    writeFile(start / "data_archive.zip", "PK\x03\x04 source bytes");
    writeFile(start / "other.zip", "other");
    fs::create_hard_link(start / "data_archive.zip", start / "hard.lnk");
    fs::create_symlink(start / "data_archive.zip", start / "soft.lnk");
    const TargetCase cases[] = {
        {"the same name", "data_archive.zip", true},
        {"another letter case", "DATA_Archive.ZIP", true},
        {"the DOS name", "DATA_ARC.ZIP", true},
        {"a full path", platform::dosPathOfHost((start / "data_archive.zip").string()), true},
        {"a hard link", "hard.lnk", true},
        {"a symbolic link", "soft.lnk", true},
        {"another file", "other.zip", false},
        {"a file not yet there", "PAKPOST.OUT", false},
    };
    for (const TargetCase& c : cases) {
        const std::vector<std::string> jobFiles = {"data_archive.zip"};
        if (c.refused)
            EXPECT_EXIT(refuseJobFileAsUpload(c.upload, jobFiles), ::testing::ExitedWithCode(1), "")
                << c.what;
        else
            refuseJobFileAsUpload(c.upload, jobFiles);
        EXPECT_EQ(readFile(start / "data_archive.zip"), "PK\x03\x04 source bytes") << c.what;
    }
}

class AssemblyRefuses : public Assembly {};

// With the work directory the start directory, a plain upload name can be a part's.
TEST_F(AssemblyRefuses, AnUploadFileThatIsAPartOrTheSourceIsRefusedBeforeAnythingIsWritten) {
    jobSettings().workDir = "";
    jobSettings().sourceFile = platform::dosPathOfHost((start / "FILE.ZIP").string());
    for (const char* output : {"FILE.P02", "file.p01", "FILE.ZIP", "file.p07"}) {
        fs::remove_all(start);
        fs::create_directories(start);
        writeFile(start / "FILE.ZIP", "source bytes");
        writeFile(start / "file.p01", partText("one\n", 1, 2));
        writeFile(start / "file.p02", partText("two\n", 2, 2));
        writeFile(start / "file.p07", partText("old\n", 7, 9));
        makeOld(start / "file.p07");
        jobSettings().outputFile = output;
        std::vector<std::string> texts;
        for (const std::string& name : namesIn(start))
            texts.push_back(readFile(start / name));
        EXPECT_EXIT(assembleUploadFile(encoderStart), ::testing::ExitedWithCode(1), "") << output;
        std::vector<std::string> after;
        for (const std::string& name : namesIn(start))
            after.push_back(readFile(start / name));
        EXPECT_EQ(after, texts) << output;
    }
}

} // namespace
