// Whole batch runs: build/pakpost with the bundled encoder and command processor, from a
// scratch start directory, with the work directory elsewhere; the upload file read back.
#include <gtest/gtest.h>

#include "batch_support.h"

namespace {

using namespace batch;

const std::string signature = "\xDB\xB2\xB1\xB0 PAKPOST v2.35  KOBALT SOFT \xB0\xB1\xB2\xDB";

const std::string configSendLine = "SB USERS @ HOMBBS < MYCALL";

std::string header(const std::string& subject, const std::string& sendLine = configSendLine) {
    return sendLine + "\r\n" + subject + "\r\n" + signature + "\r\n\r\n";
}

// Every line of the text ends in CR LF: no bare CR, no bare LF.
::testing::AssertionResult allCrLf(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if (text[i] == '\r' && !crlf) return ::testing::AssertionFailure() << "bare CR at " << i;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return ::testing::AssertionFailure() << "bare LF at " << i;
    }
    if (!text.empty() && text.substr(text.size() - 2) != "\r\n")
        return ::testing::AssertionFailure() << "the last line has no line end";
    return ::testing::AssertionSuccess();
}

// The messages of the parts with the configuration's subject "%N %P/%A %S".
std::string expectedUpload(const std::vector<std::string>& parts, const std::string& name,
                           const std::string& sizeText = "4 Kb",
                           const std::string& sendLine = configSendLine) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += header(name + " " + std::to_string(i + 1) + "/" + std::to_string(parts.size()) +
                           " " + sizeText,
                       sendLine) +
                withCrLf(parts[i]);
    return text;
}

TEST(BatchJob, FivePartsOfARelativeNameBecomeFiveMessagesInTheStartDirectory) {
    BatchJob job;
    writeFile(job.start / "FILE.ZIP", randomBytes(20000));
    ProgramRun run = job.run({"FILE.ZIP"});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::string upload = readFile(job.start / "PAKPOST.OUT");
    const std::vector<std::string> parts = referenceParts(job.start / "FILE.ZIP");
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(upload, expectedUpload(parts, "FILE.ZIP"));
    EXPECT_TRUE(allCrLf(upload));
    for (const std::string& part : parts) EXPECT_EQ(part.substr(part.size() - 5), "\n/EX\n");
    EXPECT_EQ(namesIn(job.work), std::vector<std::string>{}) << "no part and no swap file left";
    EXPECT_EQ(namesIn(job.start), (std::vector<std::string>{"FILE.ZIP", "PAKPOST.OUT"}));
    EXPECT_TRUE(inOrder(run.output,
                        {report("Number of 7+ parts : 5"),
                         report("Creating : " + dosPath(job.start) + "\\PAKPOST.OUT")}));
}

TEST(BatchJob, ASecondRunContinuesTheUploadFile) {
    BatchJob job;
    writeFile(job.start / "FILE.ZIP", randomBytes(20000));
    ASSERT_EQ(job.run({"FILE.ZIP"}).exitCode, 0);
    ProgramRun second = job.run({"FILE.ZIP"});
    ASSERT_EQ(second.exitCode, 0) << second.output;

    const std::string once = expectedUpload(referenceParts(job.start / "FILE.ZIP"), "FILE.ZIP");
    EXPECT_EQ(readFile(job.start / "PAKPOST.OUT"), once + once);
    EXPECT_TRUE(inOrder(second.output,
                        {report("Adding to : " + dosPath(job.start) + "\\PAKPOST.OUT")}));
}

TEST(BatchJob, AnUploadFileEndingInAnEndOfFileMarkIsContinuedAtTheMark) {
    BatchJob job;
    writeFile(job.start / "FILE.ZIP", randomBytes(20000));
    writeFile(job.start / "PAKPOST.OUT", "SB ALL @ HOMBBS < MYCALL\r\nold\r\n\x1A");
    ProgramRun run = job.run({"FILE.ZIP"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(readFile(job.start / "PAKPOST.OUT"),
              "SB ALL @ HOMBBS < MYCALL\r\nold\r\n" +
                  expectedUpload(referenceParts(job.start / "FILE.ZIP"), "FILE.ZIP"));
}

TEST(BatchJob, TwelvePartsAreNumberedOneToTwelve) {
    BatchJob job;
    Config config;
    config.subject = "%O %P/%A";
    job.configure(config);
    writeFile(job.start / "DATA.BIN", randomBytes(50000));
    ProgramRun run = job.run({"DATA.BIN"});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::vector<std::string> parts = referenceParts(job.start / "DATA.BIN");
    ASSERT_EQ(parts.size(), 12u);
    const char* names[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "0A", "0B", "0C"};
    std::string expected;
    for (int i = 0; i < 12; ++i)
        expected += header("DATA.P" + std::string(names[i]) + " " + std::to_string(i + 1) + "/12") +
                    withCrLf(parts[std::size_t(i)]);
    EXPECT_EQ(readFile(job.start / "PAKPOST.OUT"), expected);
    EXPECT_EQ(namesIn(job.work), std::vector<std::string>{});
    EXPECT_TRUE(inOrder(run.output, {report("Number of 7+ parts : 12")}));
}

TEST(BatchJob, AFileThatFitsInOnePartIsOneMessage) {
    BatchJob job;
    writeFile(job.start / "SMALL.TXT", randomBytes(1000));
    ProgramRun run = job.run({"SMALL.TXT"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(readFile(job.start / "PAKPOST.OUT"),
              expectedUpload(referenceParts(job.start / "SMALL.TXT"), "SMALL.TXT"));
    EXPECT_EQ(namesIn(job.work), std::vector<std::string>{});
    EXPECT_TRUE(inOrder(run.output, {report("Number of 7+ parts : 1"), report("Merging... ok")}));
}

// The encoder names the parts of a long name by its own rule; the program finds them
// through their DOS names.
TEST(BatchJob, ALongHostNameFindsTheEncodersParts) {
    BatchJob job;
    writeFile(job.start / "antenna_design_v2.zip", randomBytes(9000));
    ProgramRun run = job.run({"antenna_design_v2.zip"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(readFile(job.start / "PAKPOST.OUT"),
              expectedUpload(referenceParts(job.start / "antenna_design_v2.zip"), "ANTENNA_.ZIP"));
    EXPECT_EQ(namesIn(job.work), std::vector<std::string>{});
}

TEST(BatchJob, TheSplitSizeOfTheCommandLineSizesTheParts) {
    BatchJob job;
    writeFile(job.start / "FILE.ZIP", randomBytes(20000));
    ProgramRun run = job.run({"FILE.ZIP", "ALL", "PI8ABC", "10000", "UP.TXT"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(readFile(job.start / "UP.TXT"),
              expectedUpload(referenceParts(job.start / "FILE.ZIP", "10000"), "FILE.ZIP", "9 Kb",
                             "SB ALL @ PI8ABC < MYCALL"));
}

// The encoder makes nothing of an empty file, so part files laid out beforehand are what
// the job finds.
struct PlantedParts {
    BatchJob job;
    explicit PlantedParts(const std::vector<std::string>& names) {
        writeFile(job.start / "FILE.ZIP", "");
        for (const std::string& name : names) writeFile(job.work / name, name + "\n/EX\n");
    }
};

TEST(BatchJob, AGapInTheNumberingWritesTheEarlierPartsAndStops) {
    PlantedParts planted({"file.p01", "file.p02", "file.p04"});
    ProgramRun run = planted.job.run({"FILE.ZIP"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(readFile(planted.job.start / "PAKPOST.OUT"),
              header("FILE.ZIP 1/3 4 Kb") + "file.p01\r\n/EX\r\n" + header("FILE.ZIP 2/3 4 Kb") +
                  "file.p02\r\n/EX\r\n");
    EXPECT_EQ(namesIn(planted.job.work), std::vector<std::string>{"file.p04"});
    EXPECT_TRUE(inOrder(run.output, {report("Number of 7+ parts : 3"), report("Merging : FILE.P03"),
                                     report("ERROR : file not found")}));
}

TEST(BatchJob, NoPartsAtAllStop) {
    PlantedParts planted({});
    ProgramRun run = planted.job.run({"FILE.ZIP"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(inOrder(run.output, {report("Number of 7+ parts : 0"),
                                     report("ERROR : shit 7plus strikes...\n")}));
    EXPECT_EQ(readFile(planted.job.start / "PAKPOST.OUT"), "");
}

TEST(BatchJob, ALoneFirstNumberedPartIsARunTimeErrorStop) {
    PlantedParts planted({"file.p01"});
    ProgramRun run = planted.job.run({"FILE.ZIP"});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_TRUE(inOrder(run.output, {report("Number of 7+ parts : 1"), "Runtime error 2"}));
    EXPECT_EQ(namesIn(planted.job.work), std::vector<std::string>{"file.p01"});
}

TEST(BatchJob, AFullDiskIsRunTimeError101AndThePartStaysInTheWorkDirectory) {
    BatchJob job;
    writeFile(job.start / "FILE.ZIP", randomBytes(20000));
    ProgramRun run = job.run({"FILE.ZIP", "USERS", "HOMBBS", "5000", "/dev/full"});
    EXPECT_EQ(run.exitCode, 101) << run.output;
    EXPECT_TRUE(inOrder(run.output, {report("Number of 7+ parts : 5"), "Runtime error 101"}));
    const std::vector<std::string> left = namesIn(job.work);
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(left.front(), "file.p01") << "the part being written is still there";
}

TEST(BatchJob, ASwapOnDiskLeavesNoSwapFileBehind) {
    BatchJob job;
    job.env = {"PAKPOST_EMS=0"};
    writeFile(job.start / "FILE.ZIP", randomBytes(20000));
    ProgramRun run = job.run({"FILE.ZIP"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(inOrder(run.output, {" bytes on disk", report("Swap Exec Status : 0")}));
    EXPECT_EQ(namesIn(job.work), std::vector<std::string>{});
    EXPECT_EQ(readFile(job.start / "PAKPOST.OUT"),
              expectedUpload(referenceParts(job.start / "FILE.ZIP"), "FILE.ZIP"));
}

} // namespace
