// Lines the BBS would end or cancel a message at: found in a part file whatever its line
// ends and wherever its pieces are cut, and written into the upload file with a blank in
// front and a warning, while every other line, the part's own /EX included, stays as it is.
#include "job/bbs_lines.h"

#include <gtest/gtest.h>

#include "assembly_fixture.h"
#include "job/upload_file.h"
#include "video_rows.h"

namespace {

TEST(BbsLines, ThePartsOwnEndLineIsTheOnlyBreakingLineLeftAlone) {
    struct Case {
        std::string line;
        bool blank;
    };
    const Case cases[] = {
        {"/EX", false}, {"/EXx", true},   {"/ex", true},   {"/Ex more", true}, {"/AB", true},
        {"/aB", true},  {"/abort", true}, {" /EX", false}, {"/E", false},      {"/A", false},
        {"", false},    {"*** x", false}, {"a\x1A", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(needsLeadingBlank(c.line), c.blank) << ::testing::PrintToString(c.line);
    EXPECT_EQ(withLeadingBlank("/EXa", 255), " /EXa");
    EXPECT_EQ(withLeadingBlank("/EX" + std::string(252, 'x'), 255), " /EX" + std::string(251, 'x'));
}

// The scan of a part file in pieces says what a look at each whole line says, for every
// place the pieces may be cut.
TEST(BbsLines, TheScanFindsEveryLineThatNeedsABlankWhereverThePiecesAreCut) {
    struct Case {
        std::string bytes;
        bool found;
    };
    const Case cases[] = {
        {"x\n/EX\n", false},
        {"x\n/EX", false},
        {"/EXa\n", true},
        {"a\n/ab", true},
        {"a\r/Ab\r", true},
        {"a\r\n/eX\r\n", true},
        {"ab/EX\n", false},
        {"/E\nX\n", false},
        {"abcdef\n/EX\n/AB", true},
        {"/EX\r\n/EX\r\n", false},
        {std::string(300, 'y') + "\n/ex" + std::string(70, 'z'), true},
    };
    for (const Case& c : cases)
        for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            LineStartScan scan;
            scanLineStarts(scan, std::string_view(c.bytes).substr(0, cut));
            scanLineStarts(scan, std::string_view(c.bytes).substr(cut));
            finishLineStartScan(scan);
            EXPECT_EQ(scan.mayNeedBlank, c.found)
                << ::testing::PrintToString(c.bytes) << " cut at " << cut;
        }
}

// Breaking lines as the last and the first code line of a part, in three letter cases, with
// LF and with CR line ends; the stop line and the part's /EX stay as they are.
TEST_F(Assembly, ABreakingCodeLineGetsABlankInFrontAndAWarningAfterTheMergeRow) {
    const std::string code = std::string(66, 'c');
    writeFile(work / "file.p01", partText("plain\n/ex" + code + "\n/EX" + code + "\n", 1, 2));
    writeFile(work / "file.p02", partText("/aB" + code + "\rtext\r", 2, 2));
    assembleUploadFile(settings, encoderStart);

    EXPECT_EQ(readFile(upload),
              header("FILE.ZIP 1/2 4 Kb") +
                  partCopied("plain\r\n /ex" + code + "\r\n /EX" + code + "\r\n", 1, 2) +
                  header("FILE.ZIP 2/2 4 Kb") + partCopied(" /aB" + code + "\r\ntext\r\n", 2, 2));
    const std::string screen = videoText();
    const std::string warnings =
        "\n\n\xFE Warning : part 1 line 3 would end the message; sent with a leading blank\n"
        "\xFE Warning : part 1 line 4 would end the message; sent with a leading blank\n"
        "\xFE Warning : part 2 line 2 would cancel the message; sent with a leading blank\n";
    EXPECT_NE(screen.find("PAKPOST.OUT" + warnings), std::string::npos) << screen;
}

TEST_F(Assembly, InAOnePartJobTheWarningFollowsTheMergeLine) {
    writeFile(work / "file.7pl", partText("x\n/AB\n"));
    assembleUploadFile(settings, encoderStart);

    EXPECT_EQ(readFile(upload), header("FILE.ZIP 1/1 4 Kb") + partCopied("x\r\n /AB\r\n"));
    EXPECT_NE(videoText().find("\xFE Merging... ok\n\xFE Warning : part 1 line 3 would cancel the "
                               "message; sent with a leading blank\n"),
              std::string::npos)
        << videoText();
}

} // namespace
