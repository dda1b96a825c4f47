// The start and the end of a run as its transcript shows them (standard output a file).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "start_scene.h"

namespace {

using start::linesOf;
using start::report;
using start::Scene;

// The help page as it must end the transcript, compared line for line after the banner. The empty
// first entry is the blank row under the banner and belongs to the comparison.
const std::vector<std::string> helpText = {
    "",
    "Dit programma is voor het uploaden van prg's en texten naar een",
    "Packet bbs (FBB) of een ander packet station...",
    "",
    "Gebruik : PAKPOST [bestandsnaam] [optie's]",
    "",
    "[bestandsnaam]     Naam van het te uploaden bestand.",
    "",
    "[optie's]  Optie's zijn :", // the transcript drops trailing blanks
    "                /?           = Toon deze help tekst.",
    "                <CALL>       = Call van doel station",
    "                <BBS>        = Het Doel BBS",
    "                <SPLIT-SIZE> = De grote van de 7pl stukken",
    "                <TYPE>       = Bericht type  B/P",
    "",
    " VB:  PAKPOST program.arj PA0ABC PI8XYZ 10000 P",
};

// The text between prefix and suffix when the line is exactly prefix, text and suffix.
std::string between(const std::string& line, const std::string& prefix, const std::string& suffix) {
    // The length is checked first because prefix and suffix could overlap in a short line: "abc"
    // starts with "ab" and ends with "bc", and 3 - 2 - 2 would wrap round in the unsigned length
    // below. An empty result means either no match or nothing in between.
    if (line.size() < prefix.size() + suffix.size() || !line.starts_with(prefix) ||
        !line.ends_with(suffix))
        return "";
    return line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
}

// Blanks, then digits (and the dots given), at least one digit.
bool rightAligned(const std::string& field, const std::string& characters = "0123456789") {
    // An empty or all-blank field gives npos and is refused. With dots allowed, "  1.024" passes
    // and "..." fails for want of a digit; "12 3" fails on its inner blank.
    std::size_t first = field.find_first_not_of(' ');
    return first != std::string::npos &&
           field.find_first_not_of(characters, first) == std::string::npos &&
           field.find_first_of("0123456789", first) != std::string::npos;
}

// GoogleTest builds a new fixture for each TEST_F, so each of these tests runs the program again
// in its own scratch directory.
struct HelpRun : testing::Test {
    Scene scene;
    ProgramRun run;
    std::vector<std::string> lines;
    void SetUp() override {
        scene.writeConfig(scene.validLines());
        run = scene.run({"/?"});
        lines = linesOf(run.output);
    }
};

TEST_F(HelpRun, TitleScreenThenReportLinesFromRow18) {
    EXPECT_EQ(run.exitCode, 0);
    // An ASSERT, because the fixed indices below go up to 19 and a shorter transcript must end the
    // test here.
    ASSERT_GE(lines.size(), 21u) << run.output;
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(lines[std::size_t(row)], "") << row;
    EXPECT_TRUE(lines[3].starts_with(std::string(16, ' ') + "\u2552\u2550")) << lines[3];
    EXPECT_TRUE(lines[13].starts_with(std::string(16, ' ') + "\u2558\u2550")) << lines[13];
    // Between the frame characters lie 20 + 5 + 20 = 45 columns.
    EXPECT_EQ(lines[9], std::string(16, ' ') + "\u2502" + std::string(20, ' ') + "v2.35" +
                            std::string(20, ' ') + "\u2502");
    // The frame character takes three bytes in UTF-8.
    EXPECT_EQ(lines[11].substr(0, 16 + 3 + 10) + "KOBALT SOFT", lines[11].substr(0, 40));
    EXPECT_EQ(lines[16], "");
    std::string memory = between(lines[17], report("Memory     : "), " kB free");
    // The number is padded on the left to seven columns, so a change of width shows even when the
    // value is right.
    EXPECT_EQ(memory.size(), 7u) << lines[17];
    EXPECT_TRUE(rightAligned(memory)) << lines[17];
    std::string disk = between(lines[18], report("DiskSpace  : "), " kB free");
    // Seven is only the least width here: a large disk may widen the field.
    EXPECT_GE(disk.size(), 7u) << lines[18];
    EXPECT_TRUE(rightAligned(disk, "0123456789.")) << lines[18];
    EXPECT_EQ(lines[19], scene.readingLine());
}

TEST_F(HelpRun, BannerThenTheHelpPageWithRowOneEmpty) {
    std::vector<std::string> expected = {"PAKPOST  v2.35"};
    expected.insert(expected.end(), helpText.begin(), helpText.end());
    // 20 lines up to the reading line, then the banner and 16 help lines, make 37. The exact count
    // rules out extra lines, and it keeps the iterator below from going before the start.
    ASSERT_EQ(lines.size(), 20u + expected.size()) << run.output;
    std::vector<std::string> tail(lines.end() - std::ptrdiff_t(expected.size()), lines.end());
    EXPECT_EQ(tail, expected) << run.output;
}

TEST_F(HelpRun, TranscriptIsPlainUtf8) {
    EXPECT_EQ(run.output.find('\x1B'), std::string::npos);
    EXPECT_TRUE(start::validUtf8(run.output));
    EXPECT_EQ(run.output.find('\r'), std::string::npos);
}

TEST(MemoryReport, FollowsTheSizeOfConventionalMemory) {
    Scene scene;
    scene.writeConfig(scene.validLines());
    auto memoryField = [](const std::string& output) {
        for (const std::string& line : linesOf(output)) {
            std::string field = between(line, report("Memory     : "), " kB free");
            if (!field.empty()) return field;
        }
        // Without a memory line the field is empty; rightAligned then refuses it, so the test
        // stops before std::stoi could throw.
        return std::string();
    };
    std::string small = memoryField(scene.run({"/?"}, {"PAKPOST_MEMORY=128"}).output);
    std::string large = memoryField(scene.run({"/?"}, {"PAKPOST_MEMORY=640"}).output);
    ASSERT_TRUE(rightAligned(small) && rightAligned(large)) << small << "|" << large;
    EXPECT_EQ(small.size(), 7u);
    // Whatever the program takes off for itself cancels out in the difference: 640 - 128 = 512.
    EXPECT_EQ(std::stoi(large) - std::stoi(small), 512);
}

// A whole batch run with the bundled encoder, to its end screen.
TEST(EndScreen, ElapsedTimeAndTheBox) {
    Scene scene;
    scene.writeConfig(scene.validLines());
    writeFile(scene.start / "notes.txt", std::string(3000, 'x'));
    // The clock is set two seconds short of midnight, and the elapsed time must still come out
    // below ten seconds.
    ProgramRun run = scene.run({"notes.txt"}, {"PAKPOST_CLOCK=1995-03-05 23:59:58"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> lines = linesOf(run.output);
    std::size_t end = 0;
    // Without a match, end stops at lines.size() and the assertion after the loop fails.
    while (end < lines.size() && !lines[end].starts_with(report("The End... [")))
        ++end;
    ASSERT_LT(end + 8, lines.size()) << run.output;
    // The prefix fixes hours, minutes and tens of seconds at zero: "[00:00:03]" leaves "3", while
    // "[00:00:12]" does not match and leaves nothing.
    std::string elapsed = between(lines[end], report("The End... [00:00:0"), "]");
    EXPECT_TRUE(elapsed.size() == 1 && rightAligned(elapsed)) << lines[end];
    EXPECT_TRUE(lines[end + 1].starts_with("\u2554\u2550")) << lines[end + 1];
    // Three bytes of frame, 28 columns and the 21 characters of the text: the first 52 bytes are
    // compared.
    EXPECT_EQ(lines[end + 2].substr(0, 3 + 28) + "This is was again a :",
              lines[end + 2].substr(0, 3 + 28 + 21));
    EXPECT_TRUE(lines[end + 4].starts_with("\u2551" + std::string(8, ' ') + "\u2588"))
        << lines[end + 4];
    EXPECT_NE(lines[end + 8].find("Product"), std::string::npos) << lines[end + 8];
    EXPECT_TRUE(lines[end + 9].starts_with("\u255A\u2550")) << lines[end + 9];
}

} // namespace
