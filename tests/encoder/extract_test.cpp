// Extraction from a capture of a terminal session: every part, error report and correction
// file into a file of its own, whatever the BBS and other programs put around them.
#include <gtest/gtest.h>

#include "decoder_sets.h"

namespace encoderTest {
namespace {

// Must stay ahead of the two paths below, which are built from it in order of definition.
const fs::path casesDir = DECODER_SAMPLES_DIR;
const fs::path recordedCapture = casesDir / "h-extract/input/capture.txt";
const fs::path recordedParts = casesDir / "h-extract/expected";

// Gives the text from the first from through the next to, both included: in "ab: 5\ncd\n", "b:"
// and "\n" give "b: 5\n". When from is missing, substr throws and the test fails.
std::string between(const std::string& text, const std::string& from, const std::string& to) {
    const std::size_t start = text.find(from);
    return text.substr(start, text.find(to, start) + to.size() - start);
}

TEST(Extraction, SkipsTextsOfOtherProgramsAndLeavesTheCaptureAlone) {
    TempDir dir;
    std::string capture = readFile(recordedCapture);
    // A text of another program between its own go and stop lines; the exact file list below shows
    // that no README.TXT comes of it.
    const std::string readme = " go_text. README.TXT\r\nnot a 7PLUS file\r\n stop_text.\r\n";
    capture.insert(capture.find("N0BBS> R 1201"), readme);
    // Start lines that lead nowhere: one without a name, one cut short and one without the fields
    // of a part. None may produce a file or hide the parts that follow.
    capture.insert(capture.find("From: N0ABC"), " go_info.\r\n go_\r\n go_7+. broken\r\n");
    // The capture bears the name of part 1, which it also contains. Extracting that part would
    // overwrite the input, so it has to be passed over and reported while parts 2 and 3 are still
    // written.
    writeFile(dir.path / "sample.p01", capture);

    const RunResult result = runEncoder(dir.path, {"sample.p01", "-x"});
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_NE(result.out.find("the capture itself"), std::string::npos) << result.out;
    EXPECT_EQ(readFile(dir.path / "sample.p01"), capture);
    EXPECT_EQ(fileNames(dir.path),
              (std::vector<std::string>{"sample.p01", "sample.p02", "sample.p03"}));
    for (const char* part : {"sample.p02", "sample.p03"})
        EXPECT_EQ(readFile(dir.path / part), readFile(recordedParts / part)) << part;
}

// The end of the capture cuts part 3 off: it is written as far as it goes, listed as cut off
// and counted in the total.
TEST(Extraction, ListsAPartTheCaptureCutOffAsCutOff) {
    TempDir dir;
    const std::string capture = readFile(recordedCapture);
    // rfind lands on the last stop line; cutting 100 bytes before it takes that line and the end
    // of the code before it.
    writeFile(dir.path / "capture.txt", capture.substr(0, capture.rfind(" stop_7+.") - 100));
    const RunResult result = runEncoder(dir.path, {"capture.txt", "-x"});
    EXPECT_EQ(result.status, 0);
    const std::string row = between(result.out, "sample.p03", "\n");
    EXPECT_NE(row.find("cut off"), std::string::npos) << result.out;
    // The counterpart: a complete part must not be marked, or the check above would prove little.
    EXPECT_EQ(between(result.out, "sample.p02", "\n").find("cut off"), std::string::npos);
    const auto bytes = fs::file_size(dir.path / "sample.p01") +
                       fs::file_size(dir.path / "sample.p02") +
                       fs::file_size(dir.path / "sample.p03");
    // The blanks on both sides keep the sum from matching inside a longer number, as 500 would in
    // 1500.
    EXPECT_NE(between(result.out, "Total", "\n").find(" " + std::to_string(bytes) + " "),
              std::string::npos)
        << result.out;
}

TEST(Extraction, WithATextWritesOnlyTheNamesHoldingIt) {
    // The capture is in both lists because it lies in the same folder. A text that matches no name
    // writes nothing and still ends with status 0.
    for (const auto& [text, written] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"p02", {"capture.txt", "sample.p02"}}, {"nothing", {"capture.txt"}}}) {
        SCOPED_TRACE(text);
        TempDir dir;
        fs::copy_file(recordedCapture, dir.path / "capture.txt");
        EXPECT_EQ(runEncoder(dir.path, {"capture.txt", "-x", text}).status, 0);
        EXPECT_EQ(fileNames(dir.path), written);
    }
}

TEST(Extraction, ReportsCorrectionsAndInfoTextsGetFilesOfTheirOwn) {
    const fs::path errFile = casesDir / "i-join/input/sample.err";
    const fs::path corFile = casesDir / "g-apply-cor/input/sample.cor";
    TempDir dir;
    // Two error reports, a correction file and an info text in one capture, with terminal lines
    // between some of them and both kinds of line end.
    std::string capture = "N0BBS> R 1300-1303\r\n" + readFile(errFile) + "/EX\r\nFrom: N0XYZ\r\n" +
                          readFile(casesDir / "i-join/input/sample.e01") + readFile(corFile) +
                          " go_info. notes.txt\nthe notes\n stop_info.\n";
    writeFile(dir.path / "capture.txt", capture);
    // The link occupies the name sample.cor before the run. The correction must go to sample.c01
    // instead, with the link neither followed nor replaced.
    fs::create_symlink("/etc/passwd", dir.path / "sample.cor");
    EXPECT_EQ(runEncoder(dir.path, {"capture.txt", "-x"}).status, 0);
    EXPECT_EQ(fileNames(dir.path),
              (std::vector<std::string>{"capture.txt", "notes.txt", "sample.c01", "sample.cor",
                                        "sample.e01", "sample.err"}));
    EXPECT_EQ(readFile(dir.path / "sample.err"), readFile(errFile));
    EXPECT_EQ(readFile(dir.path / "sample.c01"), readFile(corFile));
    EXPECT_TRUE(fs::is_symlink(dir.path / "sample.cor"));
    // Just the lines between the go and stop lines belong to the file, not the markers themselves.
    EXPECT_EQ(readFile(dir.path / "notes.txt"), "the notes\n");
}

// Parts read back from a BBS: in messages with headers, CR LF line ends, and code lines that
// went on air with a blank in front so the BBS would not take them for a command.
TEST(Extraction, APartSetReadBackFromABbsDecodesWhole) {
    EncodedSet set("src.bin", 20000, {"-sb", "5000"});
    std::string capture = "N0BBS> R 1400-1403\r\n";
    for (const char* part : {"src.p01", "src.p02", "src.p03", "src.p04"}) {
        capture += "From: N0ABC  To: ALL\r\nTitle: src.bin\r\n\r\n";
        std::vector<std::string> text = lines(set.part(part));
        // Puts a blank before every seventh line, at index 3, 10, 17 and so on. Starting at 3
        // spares the start line and the name line, and line + 1 < size spares the stop line.
        for (std::size_t line = 3; line + 1 < text.size(); line += 7)
            text[line] = " " + text[line];
        for (const std::string& line : text)
            capture += line + "\r\n";
        capture += "/EX\r\n\r\nN0BBS>\r\n";
        // With the original gone, the decoding below has to read the copy of this part that the
        // extraction writes.
        fs::remove(set.part(part));
    }
    writeFile(set.work.path / "capture.txt", capture);
    // ASSERT, because decoding has no meaning when the extraction failed.
    ASSERT_EQ(runEncoder(set.work.path, {"capture.txt", "-x"}).status, 0);
    expectDecoded(set, runEncoder(set.work.path, {"src"}), "src.bin");
}

} // namespace
} // namespace encoderTest
