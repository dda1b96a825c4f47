// The round trip for lines lost on the way: the receiver's error report, the sender's
// correction file made from the original, and the receiver's set made whole by it; and the
// later run that takes the lines from parts received again.
#include <gtest/gtest.h>

#include "decoder_sets.h"

namespace encoderTest {
namespace {

// 20000 bytes at -sb 2000: 13 parts of 26 lines, the last of 11.
struct LostLines {
    const char* what;
    // Part file name and the code lines cut from it, counted from 0: 25 is the last of a part's 26
    // lines.
    std::vector<std::pair<std::string, std::vector<std::size_t>>> deleted;
    std::vector<std::string> senderOptions; // for 7plus src.err
    std::vector<std::string> corrections;   // the files the sender gets
    std::vector<std::string> applyWith;     // the receiver's command then
};

const LostLines lostLines[] = {
    {"one line", {{"src.p02", {5}}}, {}, {"src.cor"}, {"src"}},
    {"lines of three parts, the last line too",
     {{"src.p01", {0, 1, 2}}, {"src.p07", {25}}, {"src.p0d", {10}}},
     {},
     {"src.cor"},
     {"src.cor"}},
    {"many lines in small correction files",
     {{"src.p03", {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, {"src.p04", {0, 20}}},
     {"-sb", "500"},
     {"src.c01", "src.c02", "src.cor"},
     {"src"}},
};

// Plays both stations, each in its own directory. The receiver's run fails with 11 and leaves
// src.err, the sender's run turns that report and the original into correction files, and these
// are copied beside the receiver's parts for a second run.
TEST(Corrections, TheSendersCorrectionFileMakesTheSetWhole) {
    for (const LostLines& c : lostLines) {
        SCOPED_TRACE(c.what);
        EncodedSet set("src.bin", 20000, {"-sb", "2000"});
        for (const auto& [part, numbers] : c.deleted)
            deleteCodeLines(set.part(part), numbers);
        RunResult result = runEncoder(set.work.path, {"src"});
        ASSERT_EQ(result.status, 11) << result.out;

        TempDir sender;
        // The directory of the original goes in with a slash at its end here and without one in
        // the tests below, so both spellings stay covered. It must come before the sender's
        // options.
        std::vector<std::string> args{(set.work.path / "src.err").string(),
                                      set.source.path.string() + "/"};
        args.insert(args.end(), c.senderOptions.begin(), c.senderOptions.end());
        result = runEncoder(sender.path, args);
        ASSERT_EQ(result.status, 0) << result.out;
        // The whole directory is compared, so a correction file too many fails as surely as one
        // missing.
        ASSERT_EQ(fileNames(sender.path), c.corrections);
        for (const std::string& name : c.corrections)
            fs::copy_file(sender.path / name, set.work.path / name);

        expectDecoded(set, runEncoder(set.work.path, c.applyWith), "src.bin");
        // A finished set needs its index no more, so it is gone; the report is left in place.
        EXPECT_FALSE(fs::exists(set.work.path / "src.7ix"));
        EXPECT_TRUE(fs::exists(set.work.path / "src.err"));
    }
}

// Only one of the sender's correction files arrives, so the receiver's second run fills some gaps
// and has to report the others.
TEST(Corrections, LinesLeftAreReportedAgain) {
    EncodedSet set("src.bin", 20000, {"-sb", "2000"});
    deleteCodeLines(set.part("src.p03"), {3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    ASSERT_EQ(runEncoder(set.work.path, {"src"}).status, 11);
    TempDir sender;
    ASSERT_EQ(runEncoder(sender.path, {(set.work.path / "src.err").string(),
                                       set.source.path.string(), "-sb", "500"})
                  .status,
              0);
    fs::copy_file(sender.path / "src.cor", set.work.path / "src.cor");

    const RunResult result = runEncoder(set.work.path, {"src"});
    // 16 is the status when a correction was there but lines are still missing; a run that had
    // only parts to read ends with 11.
    EXPECT_EQ(result.status, 16) << result.out;
    const std::string report = readFile(set.work.path / "src.err");
    // src.cor has the first four; src.c01 and src.c02 the rest.
    EXPECT_EQ(report.substr(report.find("\n03\n") + 4, 8), "007 008 ") << report;
    // The set is still incomplete, so the metafile must survive for another correction.
    EXPECT_TRUE(fs::exists(set.work.path / "src.7mf"));
}

// A correction file whose CRC line was lost is used only when asked for (-f); one whose CRC is
// wrong is left out, and the lines stay missing.
TEST(Corrections, ACorrectionWithoutItsCrcLineNeedsForceAndOneWithAWrongCrcIsLeftOut) {
    EncodedSet set("src.bin", 20000, {"-sb", "2000"});
    deleteCodeLines(set.part("src.p02"), {5});
    ASSERT_EQ(runEncoder(set.work.path, {"src"}).status, 11);
    TempDir sender;
    ASSERT_EQ(
        runEncoder(sender.path, {(set.work.path / "src.err").string(), set.source.path.string()})
            .status,
        0);
    const std::string correction = readFile(sender.path / "src.cor");
    const std::size_t crcAt = correction.find("CRC ");
    std::string wrongCrc = correction;
    // Swapping for '1' when the digit is already '0' makes sure the CRC really changes.
    wrongCrc[crcAt + 4] = wrongCrc[crcAt + 4] == '0' ? '1' : '0';
    writeFile(set.work.path / "src.cor", wrongCrc);
    EXPECT_EQ(runEncoder(set.work.path, {"src"}).status, 16);

    // Everything from the CRC line on is cut and the stop line put back, so the file still ends
    // properly and lacks the CRC alone.
    writeFile(set.work.path / "src.cor", correction.substr(0, crcAt) + " stop_text.\n");
    EXPECT_EQ(runEncoder(set.work.path, {"src"}).status, 7);
    // The same src.cor that was just turned down with 7 now completes the set. This also shows
    // that the two failed runs did not spoil the index or the metafile.
    expectDecoded(set, runEncoder(set.work.path, {"src", "-f"}), "src.bin");
}

TEST(Corrections, RefusesAReportThatIsDamagedOrForAnotherFile) {
    EncodedSet set("src.bin", 20000, {"-sb", "2000"});
    deleteCodeLines(set.part("src.p02"), {5});
    ASSERT_EQ(runEncoder(set.work.path, {"src"}).status, 11);
    const std::string report = readFile(set.work.path / "src.err");
    struct Case {
        const char* what;
        std::string report;
        int status;
    };
    std::string damaged = report;
    // Another number of the same length keeps the report well formed, so that only its CRC can
    // give the change away.
    damaged.replace(damaged.find("005 FFF"), 3, "006");
    writeFile(set.source.path / "other.bin", "too short");
    const Case cases[] = {
        {"a wrong CRC", damaged, 7},
        {"no original here", report, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir sender;
        writeFile(sender.path / "src.err", c.report);
        EXPECT_EQ(runEncoder(sender.path, {"src.err"}).status, c.status);
        EXPECT_EQ(fileNames(sender.path), std::vector<std::string>{"src.err"});
    }
    // The report is sound and a src.bin is found in the directory the program runs in, but its 12
    // bytes are not the 20000 the report speaks of: 15, where no original at all gives 2.
    TempDir sender;
    writeFile(sender.path / "src.bin", "another size");
    EXPECT_EQ(runEncoder(sender.path, {(set.work.path / "src.err").string()}).status, 15);
}

// -p and -t shape the report for the mailbox it goes through; the sender reads it all the same.
TEST(Corrections, AReportWithCarriageReturnsAndATerminatorStillMakesACorrection) {
    EncodedSet set("src.bin", 20000, {"-sb", "2000"});
    deleteCodeLines(set.part("src.p02"), {5});
    ASSERT_EQ(runEncoder(set.work.path, {"src", "-p", "-t", "/EX"}).status, 11);
    const std::string report = readFile(set.work.path / "src.err");
    EXPECT_EQ(report.find('\n'), std::string::npos);
    // The stop line is 11 characters and its CR one more, then /EX and its CR add four: 16 in all.
    EXPECT_EQ(report.substr(report.size() - 16), " stop_text.\r/EX\r");

    TempDir sender;
    ASSERT_EQ(
        runEncoder(sender.path, {(set.work.path / "src.err").string(), set.source.path.string()})
            .status,
        0);
    fs::copy_file(sender.path / "src.cor", set.work.path / "src.cor");
    expectDecoded(set, runEncoder(set.work.path, {"src", "-#"}), "src.bin");
    EXPECT_EQ(readFile(set.work.path / "7plus.fls"), "src.bin src.bin\n");
}

// The runs build on each other in one directory, so their order matters: each one starts from the
// index and metafile the run before it left.
TEST(LaterRuns, TakeMissingLinesFromPartsReceivedAgain) {
    EncodedSet set("src.bin", 20000, {"-sb", "2000"});
    // Read before the lines are cut, so that the undamaged part can arrive again later.
    const std::string whole = readFile(set.part("src.p02"));
    deleteCodeLines(set.part("src.p02"), {5, 6});
    fs::remove(set.part("src.p05"));
    ASSERT_EQ(runEncoder(set.work.path, {"src", "-sysop"}).status, 11);
    const std::string firstReport = readFile(set.work.path / "src.err");

    // The index writes the same report again; the metafile waits for the parts.
    fs::remove(set.work.path / "src.err");
    // Named alone, the index is enough to rebuild the report, and that counts as success although
    // the set is still incomplete.
    EXPECT_EQ(runEncoder(set.work.path, {"src.7ix"}).status, 0);
    EXPECT_EQ(readFile(set.work.path / "src.err"), firstReport);
    // With src.p02 gone as well as src.p05, the parts still present hold only lines that were
    // already taken.
    fs::remove(set.part("src.p02"));
    EXPECT_EQ(runEncoder(set.work.path, {"src"}).status, 2); // none of the parts it needs

    writeFile(set.part("src.p02"), whole);
    // Part 2 is complete now, but part 5 is still missing, so the status stays 11 and only the
    // section for part 2 leaves the report.
    EXPECT_EQ(runEncoder(set.work.path, {"src"}).status, 11);
    EXPECT_EQ(readFile(set.work.path / "src.err").find("\n02\n"), std::string::npos);

    // Encoding the same source with the same options gives the part as the sender would send it
    // again.
    EncodedSet again("src.bin", 20000, {"-sb", "2000"});
    fs::copy_file(again.part("src.p05"), set.part("src.p05"));
    expectDecoded(set, runEncoder(set.work.path, {"src"}), "src.bin");
}

// The damaged report is the second one, so the first has already been named as good input and must
// still come through unchanged.
TEST(Joining, RefusesAReportWhoseCrcIsWrong) {
    const fs::path cases = DECODER_SAMPLES_DIR;
    TempDir dir;
    const std::string first = readFile(cases / "i-join/input/sample.err");
    std::string second = readFile(cases / "i-join/input/sample.e01");
    writeFile(dir.path / "sample.err", first);
    second.replace(second.find("003 FFF"), 3, "004");
    writeFile(dir.path / "sample.e01", second);
    EXPECT_EQ(runEncoder(dir.path, {"sample.err", "-j"}).status, 7);
    EXPECT_EQ(readFile(dir.path / "sample.err"), first);
}

TEST(Joining, JoinsTheNumberedReportsAndRefusesAnotherFilesReport) {
    EncodedSet set("src.bin", 20000, {"-sb", "2000"});
    // Each report comes from a fresh set that lacks just one line. The check is an EXPECT because
    // a gtest ASSERT returns without a value, which a lambda that returns a string can't do.
    const auto reportWithout = [&](const std::string& part, std::size_t line) {
        EncodedSet copy("src.bin", 20000, {"-sb", "2000"});
        deleteCodeLines(copy.part(part), {line});
        EXPECT_EQ(runEncoder(copy.work.path, {"src"}).status, 11);
        return readFile(copy.work.path / "src.err");
    };
    writeFile(set.work.path / "src.err", reportWithout("src.p02", 5));
    writeFile(set.work.path / "src.e01", reportWithout("src.p01", 7));
    writeFile(set.work.path / "src.e02", reportWithout("src.p02", 1));
    // Only src.err is named; the program finds src.e01 and src.e02 itself and writes the result
    // over src.err.
    EXPECT_EQ(runEncoder(set.work.path, {"src.err", "-j"}).status, 0);
    const std::string joined = readFile(set.work.path / "src.err");
    EXPECT_NE(joined.find("\n01\n007 FFF\n02\n001 005 FFF\n"), std::string::npos) << joined;

    // Same name but 30000 bytes, so the reports can't belong to one file; the join is refused with
    // 13 and the earlier result stays.
    EncodedSet other("src.bin", 30000, {"-sb", "2000"});
    deleteCodeLines(other.part("src.p01"), {2});
    ASSERT_EQ(runEncoder(other.work.path, {"src"}).status, 11);
    EXPECT_EQ(
        runEncoder(set.work.path, {"src.err", (other.work.path / "src.err").string(), "-j"}).status,
        13);
    EXPECT_EQ(readFile(set.work.path / "src.err"), joined);
}

} // namespace
} // namespace encoderTest
