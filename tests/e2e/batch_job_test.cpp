// Whole batch runs: build/pakpost with the bundled encoder and command processor, from a
// scratch start directory, with the work directory elsewhere; the upload file read back.
#include <gtest/gtest.h>

#include "batch_support.h"

namespace {

using namespace batch;

// Every line of the text ends in CR LF: no bare CR, no bare LF.
::testing::AssertionResult allCrLf(const std::string& text) {
    // Each character is judged with its neighbour, so "a\r\r\n" fails at index 1: the first CR is
    // followed by another CR. An LF at index 0 has nothing before it and counts as bare.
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

TEST(BatchJob, FivePartsOfARelativeNameBecomeFiveMessagesInTheStartDirectory) {
    BatchJob job;
    writeFile(job.start / "FILE.ZIP", randomBytes(20000));
    ProgramRun run = job.run({"FILE.ZIP"});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::string upload = readFile(job.start / "PAKPOST.OUT");
    // The expected text comes from a separate run of the same encoder on the same file, so the
    // comparison tests how the parts are wrapped and joined, not the encoding itself.
    const std::vector<std::string> parts = referenceParts(job.start / "FILE.ZIP");
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(upload, expectedUpload(parts, "FILE.ZIP"));
    EXPECT_TRUE(allCrLf(upload));
    // The /EX that ends each message is already in the encoder's part; expectedUpload adds only
    // the header and turns LF into CR LF.
    for (const std::string& part : parts)
        EXPECT_EQ(part.substr(part.size() - 5), "\n/EX\n");
    EXPECT_EQ(namesIn(job.work), std::vector<std::string>{}) << "no part and no swap file left";
    EXPECT_EQ(namesIn(job.start), (std::vector<std::string>{"FILE.ZIP", "PAKPOST.OUT"}));
    EXPECT_TRUE(
        inOrder(run.output, {report("Number of 7+ parts : 5"),
                             report("Creating : " + dosPath(job.start) + "\\PAKPOST.OUT")}));
}

TEST(BatchJob, ASecondRunContinuesTheUploadFile) {
    BatchJob job;
    writeFile(job.start / "FILE.ZIP", randomBytes(20000));
    ASSERT_EQ(job.run({"FILE.ZIP"}).exitCode, 0);
    ProgramRun second = job.run({"FILE.ZIP"});
    ASSERT_EQ(second.exitCode, 0) << second.output;

    const std::string once = expectedUpload(referenceParts(job.start / "FILE.ZIP"), "FILE.ZIP");
    // The first run's messages stay as they were and the second run's follow directly, with
    // numbering from 1 again.
    EXPECT_EQ(readFile(job.start / "PAKPOST.OUT"), once + once);
    EXPECT_TRUE(
        inOrder(second.output, {report("Adding to : " + dosPath(job.start) + "\\PAKPOST.OUT")}));
}

TEST(BatchJob, AnUploadFileEndingInAnEndOfFileMarkIsContinuedAtTheMark) {
    BatchJob job;
    writeFile(job.start / "FILE.ZIP", randomBytes(20000));
    // 0x1A is the DOS end-of-file mark. The expected text below has none: the first new message
    // begins at the byte where the mark stood, so no mark is left between messages.
    writeFile(job.start / "PAKPOST.OUT", earlierMessage + "\x1A");
    ProgramRun run = job.run({"FILE.ZIP"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(readFile(job.start / "PAKPOST.OUT"),
              earlierMessage +
                  expectedUpload(referenceParts(job.start / "FILE.ZIP"), "FILE.ZIP"));
}

TEST(BatchJob, TwelvePartsAreNumberedOneToTwelve) {
    BatchJob job;
    Config config;
    // As the expected subjects show, %O becomes the part's file name, %P its number and %A the
    // number of parts.
    config.subject = "%O %P/%A";
    job.configure(config);
    writeFile(job.start / "DATA.BIN", randomBytes(50000));
    ProgramRun run = job.run({"DATA.BIN"});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::vector<std::string> parts = referenceParts(job.start / "DATA.BIN");
    ASSERT_EQ(parts.size(), 12u);
    // Part names count in hexadecimal while the subject counts in decimal: index 9 gives "DATA.P0A
    // 10/12". Twelve parts are enough to tell the two apart.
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
    // The subject carries the 8.3 form, the first eight characters of the base in capitals, while
    // referenceParts needs the host name to find the file.
    EXPECT_EQ(readFile(job.start / "PAKPOST.OUT"),
              expectedUpload(referenceParts(job.start / "antenna_design_v2.zip"), "ANTENNA_.ZIP"));
    EXPECT_EQ(namesIn(job.work), std::vector<std::string>{});
}

TEST(BatchJob, TheSplitSizeOfTheCommandLineSizesTheParts) {
    BatchJob job;
    writeFile(job.start / "FILE.ZIP", randomBytes(20000));
    // After the file come the addressee, the BBS, the split size and the upload file, each
    // overriding the configuration. The size in the subject is whole kilobytes, rounded down:
    // 10000 / 1024 gives "9 Kb", where the default 5000 gives "4 Kb".
    ProgramRun run = job.run({"FILE.ZIP", "ALL", "PI8ABC", "10000", "UP.TXT"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(readFile(job.start / "UP.TXT"),
              expectedUpload(referenceParts(job.start / "FILE.ZIP", "10000"), "FILE.ZIP", "9 Kb",
                             "SB ALL @ PI8ABC < MYCALL"));
}

// The encoder makes nothing of an empty file and says so in its exit code; part files of
// an earlier run in the work directory are not taken for its parts.
struct PlantedParts {
    BatchJob job;
    explicit PlantedParts(const std::vector<std::string>& names) {
        writeFile(job.start / "FILE.ZIP", "");
        for (const std::string& name : names) {
            // Each planted file ends in an /EX line as a real part does, so a missing end mark is
            // not what gives it away.
            writeFile(job.work / name, name + "\n/EX\n");
            makeOld(job.work / name);
        }
    }
};

TEST(BatchJob, AnEmptyFileStopsWithTheEncodersExitCodeAndOldPartsStay) {
    // No old parts, a series with a gap at 03, and a lone first part. Each list is in name order
    // because it is compared directly with namesIn at the end.
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{}, {"file.p01", "file.p02", "file.p04"}, {"file.p01"}}) {
        PlantedParts planted(names);
        ProgramRun run = planted.job.run({"FILE.ZIP"});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        // A swap status of 0 together with the error line shows that the encoder was started and
        // then failed by its own exit code. The text stops before the number, so any code passes.
        EXPECT_TRUE(inOrder(run.output, {report("Swap Exec Status : 0"),
                                         report("ERROR : 7PLUS ended with exit code ")}));
        EXPECT_EQ(run.output.find("Number of 7+ parts"), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(planted.job.start / "PAKPOST.OUT"));
        EXPECT_EQ(namesIn(planted.job.work), names);
    }
}

// A numbered part that says it is the one part of its file is a one-part job.
TEST(BatchJob, ALoneFirstNumberedPartOfOneIsOneMessage) {
    BatchJob job;
    const fs::path parts = job.root.path / "parts";
    // The name file.p01 looks like the first of several, but "001 of 001" in the start line says
    // that nothing follows.
    const std::string part = " go_7+. 001 of 001 FILE.ZIP     0000100 0040 001 (7PLUS v2.2) \n"
                             "line\n stop_7+. (FILE.P01/01)\n/EX\n";
    writeFile(parts / "file.p01", part);
    // The part is prepared outside the work directory and copied in by the script, which runs
    // there, so it appears only while the encoder runs, as a real part would.
    job.useScriptEncoder("cp " + parts.string() + "/* .\n");
    writeFile(job.start / "FILE.ZIP", randomBytes(100));
    ProgramRun run = job.run({"FILE.ZIP"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(readFile(job.start / "PAKPOST.OUT"), expectedUpload({part}, "FILE.ZIP"));
    EXPECT_TRUE(inOrder(run.output, {report("Number of 7+ parts : 1"), report("Merging... ok")}));
    EXPECT_EQ(namesIn(job.work), std::vector<std::string>{});
}

TEST(BatchJob, AFullDiskIsRunTimeError101AndThePartStaysInTheWorkDirectory) {
    BatchJob job;
    writeFile(job.start / "FILE.ZIP", randomBytes(20000));
    // An upload file of 64 MiB (sparse) whose end is a whole message, and room for less
    // than one message more; the signal of a file grown too far is ignored.
    const std::int64_t before = 64 << 20;
    {
        // Seeking to the size less the message's length makes the file end exactly at 64 MiB. The
        // skipped stretch reads as zeros and takes no real disk space.
        std::FILE* f = std::fopen((job.start / "PAKPOST.OUT").c_str(), "wb");
        std::fseek(f, long(before - earlierMessage.size()), SEEK_SET);
        std::fputs(earlierMessage.c_str(), f);
        std::fclose(f);
    }
    ProgramSpec spec = job.spec({"FILE.ZIP"});
    // The shell gets the program as $0 and its arguments as "$@". An ignored signal stays ignored
    // across exec, so a write past the limit fails with an error instead of killing the program.
    // The limit leaves 1000 bytes, less than one part at split 5000. This must come before
    // spec.program is replaced below, since it passes the old value on.
    spec.args.insert(spec.args.begin(),
                     {"-c", "trap '' XFSZ; exec prlimit --fsize=" + std::to_string(before + 1000) +
                                " -- \"$0\" \"$@\"",
                      spec.program});
    spec.program = "/bin/sh";
    // The changed spec is started directly, because job.run would build a fresh one without the
    // limit.
    StartedProgram started = startProgram(spec);
    ProgramRun run = finishProgram(started);
    // 101 is Turbo Pascal's run-time error for a failed disk write, and it is the exit code as
    // well.
    EXPECT_EQ(run.exitCode, 101) << run.output;
    // Some of the first message may have fitted in the 1000 bytes; the size shows that none of it
    // remains, so the file still ends after an /EX line.
    EXPECT_EQ(fs::file_size(job.start / "PAKPOST.OUT"), std::uintmax_t(before))
        << "cut back to its last whole message";
    EXPECT_TRUE(inOrder(run.output, {report("Number of 7+ parts : 5"), "Runtime error 101"}));
    const std::vector<std::string> left = namesIn(job.work);
    ASSERT_FALSE(left.empty());
    // The names come in order, so the front one is the first part. In a run that succeeds the
    // parts are gone at the end; here the one not fully merged must survive.
    EXPECT_EQ(left.front(), "file.p01") << "the part being written is still there";
}

TEST(BatchJob, ASwapOnDiskLeavesNoSwapFileBehind) {
    BatchJob job;
    // This setting sends the swap to disk, which the " bytes on disk" line below confirms; without
    // that check the empty work directory would not prove that a swap file had been removed.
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
