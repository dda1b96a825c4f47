// Whole assemblies: the real encoder's parts and parts written here become the messages of
// the upload file; parts of earlier runs are left alone; a set that is not whole stops the
// run before the upload file is touched, and a stop later cuts it back to whole messages.
#include "job/upload_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "assembly_fixture.h"
#include "platform/ascii.h"
#include "platform/process/exit.h"
#include "video_rows.h"

namespace {

// Follows a whole run: parts in the work directory, one upload file out, the parts deleted, the
// job back in its start directory and its progress on the screen.
TEST_F(Assembly, TheRealEncodersFivePartsBecomeFiveMessages) {
    copySample("five-parts");
    assembleUploadFile(settings, encoderStart);

    std::string expected;
    for (int part = 1; part <= 5; ++part)
        expected += fivePartsMessage(part);
    const std::string written = readFile(upload);
    EXPECT_EQ(written, expected);
    // One such byte is enough to show that the sample really tests unchanged copying; without it
    // the comparison above could pass on plain ASCII.
    EXPECT_NE(written.find_first_of("\xB0\xB1\xB2\xFC"), std::string::npos)
        << "the parts carry bytes above 127, unchanged";
    EXPECT_TRUE(namesIn(work).empty());
    expectBackInStart();
    EXPECT_NE(videoText().find("\xFE Number of 7+ parts : 5\n"), std::string::npos);
    EXPECT_NE(videoText().find("\xFE Creating : " + startDos() + "\\PAKPOST.OUT\n"),
              std::string::npos)
        << videoText();
}

// The part number is decimal in the subject but hexadecimal in the file name, so the two part ways
// from the tenth part on. For part 10 the subject is "10/12 DATA.P0A data.p0a".
TEST_F(Assembly, TwelvePartsAreNumberedOneToTwelveWithHexadecimalNames) {
    copySample("twelve-parts");
    settings.sourceFile = "C:\\DATA\\DATA.BIN";
    // The expected texts below show what the marks stand for: %P the part number, %A the number of
    // parts, %O the part's name in capitals and %o the same name in small letters.
    settings.defaultSubject = "%P/%A %O %o";
    assembleUploadFile(settings, encoderStart);

    const char* names[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "0a", "0b", "0c"};
    std::string expected;
    for (int part = 1; part <= 12; ++part) {
        std::string lower = std::string("data.p") + names[part - 1];
        std::string upper = platform::asciiUpper(lower);
        expected += header(std::to_string(part) + "/12 " + upper + " " + lower) +
                    withCrLf(readFile(samples / "twelve-parts" / "output" / lower));
    }
    EXPECT_EQ(readFile(upload), expected);
    EXPECT_TRUE(namesIn(work).empty());
}

TEST_F(Assembly, OnePartIsOneMessageNumberedOneOfOne) {
    copySample("one-part");
    settings.sourceFile = "C:\\HAM\\SMALL.TXT";
    assembleUploadFile(settings, encoderStart);

    EXPECT_EQ(readFile(upload), header("SMALL.TXT 1/1 4 Kb") +
                                    withCrLf(readFile(samples / "one-part/output/small.7pl")));
    EXPECT_TRUE(namesIn(work).empty());
    EXPECT_NE(videoText().find("\xFE Merging... ok\n"), std::string::npos) << videoText();
    expectBackInStart();
}

// Old numbered parts of the same source must neither join the new job nor block it. They are
// counted in a warning and stay on disk, while the new one-part file is merged and deleted.
TEST_F(Assembly, AOnePartFileBesideOldNumberedPartsMakesAOnePartJob) {
    writeFile(work / "small.p01", partText("first\n", 1, 2, "SMALL.TXT"));
    writeFile(work / "small.p02", partText("second\n", 2, 2, "SMALL.TXT"));
    makeOld(work / "small.p01");
    makeOld(work / "small.p02");
    copySample("one-part");
    settings.sourceFile = "SMALL.TXT";
    assembleUploadFile(settings, encoderStart);

    EXPECT_EQ(readFile(upload), header("SMALL.TXT 1/1 4 Kb") +
                                    withCrLf(readFile(samples / "one-part/output/small.7pl")));
    EXPECT_EQ(namesIn(work), (std::vector<std::string>{"small.p01", "small.p02"}));
    EXPECT_NE(videoText().find("\xFE Warning : 2 old part file(s) left in the work directory\n"),
              std::string::npos)
        << videoText();
}

TEST_F(Assembly, AnExistingUploadFileIsContinued) {
    writeFile(upload, oldMessage);
    writeFile(work / "file.7pl", partText("line\n"));
    assembleUploadFile(settings, encoderStart);

    EXPECT_EQ(readFile(upload), oldMessage + header("FILE.ZIP 1/1 4 Kb") + partCopied("line\r\n"));
    // The screen says "Adding to" where a new upload file gives "Creating", so the user can see
    // that earlier messages were kept.
    EXPECT_NE(videoText().find("\xFE Adding to : " + startDos() + "\\PAKPOST.OUT\n"),
              std::string::npos)
        << videoText();
}

// An upload file as the job finds it, and the bytes of it that must still stand before the new
// message.
struct ExistingUpload {
    std::string before;
    std::string kept;
};

TEST_F(Assembly, AnExistingUploadFileIsCutAtAnEndOfFileMarkInItsLast128Bytes) {
    // The file is cut at the first mark, so a second mark and the garbage behind it go too. In the
    // third case the mark and 127 more bytes make exactly 128, which puts the mark on the first
    // byte searched. In the last case 128 letters and 7 closing bytes follow the mark, so it lies
    // 136 bytes from the end and is not seen.
    const ExistingUpload cases[] = {
        {oldMessage + "\x1A", oldMessage},
        {oldMessage + "\x1A\x1Agarbage", oldMessage},
        {oldMessage + "\x1A" + std::string(127, 'b'), oldMessage},
        // A mark further back than the last 128 bytes stays.
        {"A\x1A" + std::string(128, 'b') + "\r\n/EX\r\n",
         "A\x1A" + std::string(128, 'b') + "\r\n/EX\r\n"},
    };
    for (const ExistingUpload& c : cases) {
        writeFile(upload, c.before);
        // A merged part is deleted, so the next round needs a new one.
        writeFile(work / "file.7pl", partText("x\n"));
        encoderRan();
        assembleUploadFile(settings, encoderStart);
        EXPECT_EQ(readFile(upload), c.kept + header("FILE.ZIP 1/1 4 Kb") + partCopied("x\r\n"))
            << "upload file before: " << ::testing::PrintToString(c.before);
    }
}

// The code lines put into a part, and the same lines as the message must hold them.
struct PartText {
    std::string part;
    std::string copied;
};

TEST_F(Assembly, EveryPartLineIsCopiedWithCrLf) {
    // CR LF, a lone LF and a lone CR each end one line, and the copy writes CR LF for all three.
    // Bytes above 127 pass unchanged. A line of 300 characters keeps its first 255; the other 45
    // are dropped and do not become a line of their own.
    const PartText cases[] = {
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\rb\r", "a\r\nb\r\n"},
        {"a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd\r\n"},
        {"\n\n", "\r\n\r\n"},
        {"", ""},
        {"\xDB\xB0\x80\xFF\n", "\xDB\xB0\x80\xFF\r\n"},
        // A first code line may begin with '/': only the header's mark announces a name line.
        {"/x\ny\n", "/x\r\ny\r\n"},
        {std::string(300, 'x') + "\ny\n", std::string(255, 'x') + "\r\ny\r\n"},
    };
    for (const PartText& c : cases) {
        // An existing upload file is continued, so without this the messages of earlier rounds
        // would stand before the one compared.
        fs::remove(upload);
        writeFile(work / "file.7pl", partText(c.part));
        encoderRan();
        assembleUploadFile(settings, encoderStart);
        EXPECT_EQ(readFile(upload), header("FILE.ZIP 1/1 4 Kb") + partCopied(c.copied))
            << "part file: " << ::testing::PrintToString(c.part);
    }
}

TEST_F(Assembly, SendLineAndSubjectFollowTheSettings) {
    struct Case {
        std::string toCall, ownCall, subject, defaultSubject;
        std::string sendLine, subjectLine;
    };
    // A typed subject goes before the default, and its marks are filled in as well: "typed %P"
    // becomes "typed 1". With both empty the subject line is still written, as an empty line. A
    // subject that begins with '/' gets a blank in front, so that "/EX" there can't be read as the
    // line that ends a message. An empty call leaves its place in the send line empty, blanks
    // included.
    const Case cases[] = {
        {"USERS", "", "", "%N", "SB USERS @ HOMBBS < ", "FILE.ZIP"},
        {"", "MYCALL", "", "%N", "SB  @ HOMBBS < MYCALL", "FILE.ZIP"},
        {"USERS", "MYCALL", "typed %P", "%N", "SB USERS @ HOMBBS < MYCALL", "typed 1"},
        {"USERS", "MYCALL", "", "", "SB USERS @ HOMBBS < MYCALL", ""},
        {"USERS", "MYCALL", "/EX %N", "%N", "SB USERS @ HOMBBS < MYCALL", " /EX FILE.ZIP"},
        {"USERS", "MYCALL", "/ab", "%N", "SB USERS @ HOMBBS < MYCALL", " /ab"},
    };
    for (const Case& c : cases) {
        fs::remove(upload);
        settings.toCall = c.toCall;
        settings.ownCall = c.ownCall;
        settings.subject = c.subject;
        settings.defaultSubject = c.defaultSubject;
        writeFile(work / "file.7pl", partText("x\n"));
        encoderRan();
        assembleUploadFile(settings, encoderStart);
        // The header is spelled out here because its first two lines change with the case: send
        // line, subject, signature, an empty line, then the part.
        EXPECT_EQ(readFile(upload), c.sendLine + "\r\n" + c.subjectLine + "\r\n" + signatureLine() +
                                        "\r\n\r\n" + partCopied("x\r\n"))
            << "to \"" << c.toCall << "\", own call \"" << c.ownCall << "\", subject \""
            << c.subject << "\", default \"" << c.defaultSubject << "\"";
    }
}

// A plain output name goes to the start directory, but one with a directory is used as it stands.
// The job is in the work directory when it opens the file, so "SUB\UP.TXT" lands below that.
TEST_F(Assembly, AnOutputNameWithADirectoryIsTakenInTheWorkDirectory) {
    fs::create_directories(work / "sub");
    settings.outputFile = "SUB\\UP.TXT";
    writeFile(work / "file.7pl", partText("x\n"));
    assembleUploadFile(settings, encoderStart);
    EXPECT_EQ(readFile(work / "sub" / "UP.TXT"), header("FILE.ZIP 1/1 4 Kb") + partCopied("x\r\n"));
    EXPECT_FALSE(fs::exists(upload));
}

TEST_F(Assembly, AnUnusableWorkDirectoryLeavesTheJobInTheStartDirectory) {
    // An empty work directory can't be entered, so the job looks for its parts where it started,
    // and merges and deletes them there.
    settings.workDir = "";
    writeFile(start / "file.7pl", partText("x\n"));
    assembleUploadFile(settings, encoderStart);
    EXPECT_EQ(readFile(upload), header("FILE.ZIP 1/1 4 Kb") + partCopied("x\r\n"));
    EXPECT_FALSE(fs::exists(start / "file.7pl"));
    const std::string warning =
        "\xFE Warning : can't find drive/dir, continue in default drive/dir !\n";
    const std::string screen = videoText();
    const std::size_t first = screen.find(warning);
    ASSERT_NE(first, std::string::npos) << screen;
    // Searching from one character past the first find proves a second copy of the warning.
    EXPECT_NE(screen.find(warning, first + 1), std::string::npos)
        << "once when counting, once when writing:\n"
        << screen;
}

// The stops end the program, so they run in a child and the files are looked at afterwards.
// The child's screen goes to its standard error at the end, for the death test to match.
class AssemblyStops : public Assembly {
  protected:
    // The exit procedure must be set before the assembly starts, since the assembly does not
    // return when it stops. Called inside EXPECT_EXIT, this changes the child's exit procedure and
    // leaves the test program's own alone.
    void assembleShowingTheScreen() {
        platform::exitProc() = screenToStandardError;
        assembleUploadFile(settings, encoderStart);
    }
};

// A screen row as videoText gives it: without trailing blanks.
std::string asShown(std::string line) {
    // Testing for empty first matters: back() on an empty string is undefined.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

// One set of part files that must be refused: the files to write, which of them to make old, and
// the row the screen must show.
struct UnfitSet {
    const char* what;
    std::vector<std::pair<std::string, std::string>> parts; // name and text
    std::vector<std::string> old;                           // of those, the earlier run's
    std::string error;
};

// A set that cannot be merged whole stops the run before the upload file is created or
// changed, and every part file stays where it is.
TEST_F(AssemblyStops, ASetThatIsNotWholeStopsBeforeTheUploadFileIsTouched) {
    // The lowest missing number is reported: part 1 alone of three gives "part 2 of 3 missing". An
    // old file does not fill a gap, so a part 2 left by an earlier run still counts as missing.
    // The name, the header's part number and its count must agree, and where a one-part file lies
    // beside numbered parts, it is the numbered part that gets the blame. A part is cut short when
    // its end is gone, when it has fewer code lines than its header counts, or when text follows
    // its terminator.
    const UnfitSet cases[] = {
        {"a gap in the numbering",
         {{"file.p01", partText("one\n", 1, 4)},
          {"file.p02", partText("two\n", 2, 4)},
          {"file.p04", partText("four\n", 4, 4)}},
         {},
         "\xFE ERROR : 7+ part 3 of 4 missing"},
        {"the last part missing",
         {{"file.p01", partText("one\n", 1, 3)}, {"file.p02", partText("two\n", 2, 3)}},
         {},
         "\xFE ERROR : 7+ part 3 of 3 missing"},
        {"a lone first part of three",
         {{"file.p01", partText("one\n", 1, 3)}},
         {},
         "\xFE ERROR : 7+ part 2 of 3 missing"},
        {"the missing part only among the old ones",
         {{"file.p01", partText("one\n", 1, 2)}, {"file.p02", partText("two\n", 2, 2)}},
         {"file.p02"},
         "\xFE ERROR : 7+ part 2 of 2 missing"},
        {"no header line",
         {{"file.p01", partText("one\n", 1, 2)}, {"file.p02", "two\n"}},
         {},
         "\xFE ERROR : no 7+ header in FILE.P02"},
        {"an empty part", {{"file.7pl", ""}}, {}, "\xFE ERROR : no 7+ header in FILE.7PL"},
        {"counts that differ",
         {{"file.p01", partText("one\n", 1, 2)}, {"file.p02", partText("two\n", 2, 3)}},
         {},
         "\xFE ERROR : FILE.P02 does not belong to this 7+ set"},
        {"a header of another file",
         {{"file.p01", partText("one\n", 1, 1, "FILE.TXT")}},
         {},
         "\xFE ERROR : FILE.P01 does not belong to this 7+ set"},
        {"a number that is not the name's",
         {{"file.p01", partText("one\n", 1, 2)}, {"file.p02", partText("two\n", 1, 2)}},
         {},
         "\xFE ERROR : FILE.P02 does not belong to this 7+ set"},
        {"a one-part file beside parts of this run",
         {{"file.7pl", partText("all\n")},
          {"file.p01", partText("one\n", 1, 2)},
          {"file.p02", partText("two\n", 2, 2)}},
         {},
         "\xFE ERROR : FILE.P01 does not belong to this 7+ set"},
        {"a part cut off before its terminator",
         {{"file.p01", partText("one\n", 1, 2)},
          {"file.p02", partText("two\n", 2, 2).substr(0, partText("two\n", 2, 2).size() - 4)}},
         {},
         "\xFE ERROR : 7+ part FILE.P02 cut short"},
        {"a part cut off in its code lines",
         {{"file.p01", partText("one\ntwo\nthree\n", 1, 2).substr(0, 70)},
          {"file.p02", partText("two\n", 2, 2)}},
         {},
         "\xFE ERROR : 7+ part FILE.P01 cut short"},
        {"fewer code lines than the header counts",
         {{"file.7pl", partHeaderLine(1, 1) + "\none\n" + stopLine(1, 1) + "\n/EX\n"}},
         {},
         "\xFE ERROR : 7+ part FILE.7PL cut short"},
        {"more after the terminator",
         {{"file.7pl", partText("one\n") + "SB ALL @ X < Y\n"}},
         {},
         "\xFE ERROR : 7+ part FILE.7PL cut short"},
        {"nothing of this run",
         {{"file.p01", partText("one\n", 1, 1)}},
         {"file.p01"},
         "\xFE ERROR : shit 7plus strikes... "},
        {"no part at all", {}, {}, "\xFE ERROR : shit 7plus strikes... "},
    };
    for (const UnfitSet& c : cases) {
        // Both states of the upload file matter: one that exists must keep its bytes, and one that
        // doesn't must not appear, not even empty.
        for (bool uploadThere : {false, true}) {
            // A refused set stays in the work directory, so the files of the round before have to
            // be cleared away or they would join this one.
            fs::remove_all(work);
            fs::create_directories(work);
            fs::remove(upload);
            if (uploadThere) writeFile(upload, oldMessage);
            for (const auto& [name, text] : c.parts)
                writeFile(work / name, text);
            for (const std::string& name : c.old)
                makeOld(work / name);
            const std::vector<std::string> before = namesIn(work);
            // The assembly runs in a child process, but the disk is shared, so the checks below
            // see what it did to the files. The line end after the expected text makes sure that
            // nothing more stands on that row. The error goes through asShown because the row
            // loses its trailing blanks, and one of the messages ends in a blank.
            EXPECT_EXIT(assembleShowingTheScreen(), ::testing::ExitedWithCode(1),
                        ::testing::HasSubstr(asShown(c.error) + "\n"))
                << c.what;
            EXPECT_EQ(namesIn(work), before) << c.what;
            if (uploadThere)
                EXPECT_EQ(readFile(upload), oldMessage) << c.what;
            else
                EXPECT_FALSE(fs::exists(upload)) << c.what;
        }
    }
}

TEST_F(AssemblyStops, AFullDiskStopsWithError101AndKeepsThePart) {
    // Small parts whose messages fit in the upload file's buffer: only writing it out
    // before the deletion shows that the disk is full. The upload file made for the job
    // goes again, empty.
    for (const char* folder : {"five-parts", "one-part", ""}) {
        fs::remove_all(work);
        fs::create_directories(work);
        // The empty folder name stands for the two tiny parts written here by hand.
        if (*folder) {
            copySample(folder);
        } else {
            writeFile(work / "file.p01", partText("one\n", 1, 2));
            writeFile(work / "file.p02", partText("two\n", 2, 2));
        }
        // Taken before the run, as the list to compare with afterwards; it also tells which sample
        // is in place.
        const std::vector<std::string> before = namesIn(work);
        // The source must fit the parts, or the run would stop with code 1 for a set that doesn't
        // belong together and never reach the full disk.
        settings.sourceFile = before.front() == "small.7pl" ? "SMALL.TXT" : "FILE.ZIP";
        // With room for 100 bytes the first message can't be written out, so no part may be
        // deleted yet.
        EXPECT_EXIT(assembleWithRoomFor(100, settings, encoderStart),
                    ::testing::ExitedWithCode(101), "")
            << folder;
        EXPECT_EQ(namesIn(work), before) << folder;
        EXPECT_FALSE(fs::exists(upload)) << folder;
    }
}

// The path of an empty name ends in the start directory's separator: a directory.
TEST_F(AssemblyStops, AnEmptyOutputNameIsRefusedAsADirectory) {
    settings.outputFile = "";
    writeFile(work / "file.7pl", partText("x\n"));
    EXPECT_EXIT(assembleShowingTheScreen(), ::testing::ExitedWithCode(1),
                ::testing::HasSubstr("ERROR : output file is a directory"));
    // The refusal comes before any merging, so the part is still there for another try.
    EXPECT_TRUE(fs::exists(work / "file.7pl"));
}
} // namespace
