// Choosing this run's parts: the header line read field by field, the set that the parts
// of this run make, and whole assemblies beside the leftovers of an earlier run.
#include "job/part_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembly_fixture.h"
#include "job/part_files.h"
#include "job/upload_file.h"
#include "video_rows.h"

namespace {

// Tests how the parts of one run are told from files left by an earlier one. Header lines are
// parsed first, since number, count, file name and size from them decide whether parts belong
// together. The choice is then tested on hand-made lists of found parts, without touching the
// disk. Last, whole assemblies run in a work directory that holds old and new parts under the same
// base name, and the upload file, the remaining files and the screen are checked.
struct HeaderCase {
    std::string line;
    bool read;
    PartHeader header;
};

// The name field is 12 characters wide and padded with blanks, and the size has seven digits. The
// shortest line that is read has 40 characters, the last being the blank after the size; without
// that blank the line counts as cut short. The part number must lie between 1 and the count, so
// 000 of 005 and 006 of 005 are both refused.
TEST(PartHeaderLine, EachFieldIsReadFromItsColumns) {
    const std::string tail = " 1100 044 (7PLUS v2.2) \xB0\xB1\xB2*xyz";
    const HeaderCase cases[] = {
        {" go_7+. 001 of 005 FILE.ZIP     0020000" + tail, true, {1, 5, "FILE.ZIP", 20000}},
        {" go_7+. 012 of 012 DATA.BIN     0050000" + tail, true, {12, 12, "DATA.BIN", 50000}},
        {" go_7+. 001 of 001 ANTENNA_.ZIP 0009000" + tail, true, {1, 1, "ANTENNA_.ZIP", 9000}},
        {" go_7+. 001 of 002 NOEXT        0000100 ", true, {1, 2, "NOEXT", 100}},
        {" go_7+. 001 of 002 NOEXT        0000100", false, {}}, // cut short
        {"go_7+. 001 of 005 FILE.ZIP     0020000" + tail, false, {}},
        {" go_7+. 00A of 005 FILE.ZIP     0020000" + tail, false, {}},
        {" go_7+. 000 of 005 FILE.ZIP     0020000" + tail, false, {}},
        {" go_7+. 006 of 005 FILE.ZIP     0020000" + tail, false, {}},
        {" go_7+. 001 von 05 FILE.ZIP     0020000" + tail, false, {}},
        {" go_7+. 001 of 005 FILE.ZIP     002000x" + tail, false, {}},
        {" go_7+. 001 of 005              0020000" + tail, false, {}},
        {" stop_7+. (FILE.P01/05) [1E6570E0]", false, {}},
        {"", false, {}},
    };
    for (const HeaderCase& c : cases) {
        const std::optional<PartHeader> header = parsePartHeader(c.line);
        ASSERT_EQ(header.has_value(), c.read) << c.line;
        // A refused line has no fields to compare.
        if (!header) continue;
        EXPECT_EQ(header->number, c.header.number) << c.line;
        EXPECT_EQ(header->count, c.header.count) << c.line;
        EXPECT_EQ(header->fileName, c.header.fileName) << c.line;
        EXPECT_EQ(header->fileSize, c.header.fileSize) << c.line;
    }
}

// The name is put in upper case and cut to eight characters, with up to three for the extension,
// and a blank becomes an underscore. The extension here is what follows the last dot: "My Report
// (v2).tar.gz" keeps GZ, and its first eight characters give MY_REPOR. This must match the name in
// the header line, or a run's own parts would be taken for another file's.
TEST(PartHeaderLine, TheSourceFileIsNamedAsTheEncoderNamesIt) {
    EXPECT_EQ(headerFileName("C:\\HAM\\FILE.ZIP"), "FILE.ZIP");
    EXPECT_EQ(headerFileName("/home/ham/antenna_design_v2.zip"), "ANTENNA_.ZIP");
    EXPECT_EQ(headerFileName("My Report (v2).tar.gz"), "MY_REPOR.GZ");
    EXPECT_EQ(headerFileName("C:\\HAM.DIR\\noext"), "NOEXT");
}

// Builds a found part without a file behind it. A header number of 0 leaves the header empty,
// which is how a part with an unreadable header line is described; the one-part flag follows from
// the .7PL extension.
FoundPart part(const char* name, int number, bool fresh, int headerNumber, int count,
               const char* fileName = "FILE.ZIP", int size = 20000) {
    FoundPart p{name, number, std::string_view(name).ends_with(".7PL"), fresh, std::nullopt};
    if (headerNumber > 0) p.header = PartHeader{headerNumber, count, fileName, size};
    return p;
}

// What one list of found parts should lead to. The number written counts the fresh parts even when
// the set is refused, the leftovers count the old ones, and names stays empty whenever there is a
// problem.
struct ChoiceCase {
    const char* what;
    std::vector<FoundPart> found;
    std::vector<std::string> names;
    int written, leftovers;
    SetProblem problem;
};

// Freshness decides first which parts count, and only then do their headers have to agree. An old
// part never completes a set: with a fresh P01 of 2 and an old P02 of 2, one part is written, one
// is left over and the result is a gap, although the old header fits. An old part without a header
// does no harm, while a fresh one without a header refuses the whole set.
TEST(PartSetChoice, OnlyTheWholeSetOfThisRunIsTaken) {
    const ChoiceCase cases[] = {
        {"three parts of this run",
         {part("FILE.P01", 1, true, 1, 3), part("FILE.P02", 2, true, 2, 3),
          part("FILE.P03", 3, true, 3, 3)},
         {"FILE.P01", "FILE.P02", "FILE.P03"},
         3,
         0,
         SetProblem::none},
        {"found out of order",
         {part("FILE.P02", 2, true, 2, 2), part("FILE.P01", 1, true, 1, 2)},
         {"FILE.P01", "FILE.P02"},
         2,
         0,
         SetProblem::none},
        {"older parts of another file beyond this run's",
         {part("FILE.P01", 1, true, 1, 2), part("FILE.P02", 2, true, 2, 2),
          part("FILE.P03", 3, false, 3, 4, "FILE.TXT"),
          part("FILE.P04", 4, false, 4, 4, "FILE.TXT")},
         {"FILE.P01", "FILE.P02"},
         2,
         2,
         SetProblem::none},
        {"an old one-part file beside this run's parts",
         {part("FILE.7PL", 1, false, 1, 1), part("FILE.P01", 1, true, 1, 2),
          part("FILE.P02", 2, true, 2, 2)},
         {"FILE.P01", "FILE.P02"},
         2,
         1,
         SetProblem::none},
        {"a one-part file of this run beside old numbered parts",
         {part("FILE.7PL", 1, true, 1, 1), part("FILE.P01", 1, false, 1, 2, "FILE.TXT")},
         {"FILE.7PL"},
         1,
         1,
         SetProblem::none},
        {"an old part without header",
         {part("FILE.7PL", 1, true, 1, 1), part("FILE.P07", 7, false, 0, 0)},
         {"FILE.7PL"},
         1,
         1,
         SetProblem::none},
        {"a lone numbered part of one",
         {part("FILE.P01", 1, true, 1, 1)},
         {"FILE.P01"},
         1,
         0,
         SetProblem::none},
        {"only old parts", {part("FILE.P01", 1, false, 1, 1)}, {}, 0, 1, SetProblem::nothingNew},
        {"nothing", {}, {}, 0, 0, SetProblem::nothingNew},
        {"a gap",
         {part("FILE.P01", 1, true, 1, 3), part("FILE.P03", 3, true, 3, 3)},
         {},
         2,
         0,
         SetProblem::gap},
        {"the gap filled only by an old part",
         {part("FILE.P01", 1, true, 1, 2), part("FILE.P02", 2, false, 2, 2)},
         {},
         1,
         1,
         SetProblem::gap},
        {"a part of this run without header",
         {part("FILE.P01", 1, true, 1, 2), part("FILE.P02", 2, true, 0, 0)},
         {},
         2,
         0,
         SetProblem::unreadableHeader},
        {"sizes that differ",
         {part("FILE.P01", 1, true, 1, 2), part("FILE.P02", 2, true, 2, 2, "FILE.ZIP", 9)},
         {},
         2,
         0,
         SetProblem::mismatch},
        {"a one-part file that says one of two",
         {part("FILE.7PL", 1, true, 1, 2)},
         {},
         1,
         0,
         SetProblem::mismatch},
        {"one part twice",
         {part("FILE.7PL", 1, true, 1, 1), part("FILE.P01", 1, true, 1, 1)},
         {},
         2,
         0,
         SetProblem::mismatch},
    };
    for (const ChoiceCase& c : cases) {
        const PartSet set = choosePartSet(c.found, "FILE.ZIP");
        EXPECT_EQ(set.names, c.names) << c.what;
        EXPECT_EQ(set.written, c.written) << c.what;
        EXPECT_EQ(set.leftovers, c.leftovers) << c.what;
        EXPECT_EQ(set.problem, c.problem) << c.what;
        // Every part found stays listed, leftovers and refused ones included.
        EXPECT_EQ(set.everyPart.size(), c.found.size()) << c.what;
    }
}

struct Leftovers {
    const char* what;
    std::vector<std::string> old;  // written by an earlier run, for FILE.TXT
    std::vector<std::string> left; // still there afterwards
};

// The real encoder's five parts of FILE.ZIP are written over an earlier run's parts of
// FILE.TXT, which shares their base name.
TEST_F(Assembly, LeftoversOfAnotherFileAreNeitherMergedNorDeleted) {
    // The new parts are P01 to P05, so old files with those names are overwritten and the others
    // must survive. Of ten old parts, 06 to 0A remain; of three, none do.
    const Leftovers cases[] = {
        {"more parts than this job",
         {"file.p01", "file.p02", "file.p03", "file.p04", "file.p05", "file.p06", "file.p07",
          "file.p08", "file.p09", "file.p0a"},
         {"file.p06", "file.p07", "file.p08", "file.p09", "file.p0a"}},
        {"fewer parts", {"file.p01", "file.p02", "file.p03"}, {}},
        {"a single higher-numbered one", {"file.p09"}, {"file.p09"}},
        {"a one-part file", {"file.7pl"}, {"file.7pl"}},
    };
    for (const Leftovers& c : cases) {
        fs::remove_all(work);
        fs::create_directories(work);
        // Without this, the upload file of the case before could make this one pass.
        fs::remove(upload);
        // The screen is searched for the warning below, so text from an earlier case must be gone.
        platform::clrScr();
        const int count = int(c.old.size());
        for (int i = 0; i < count; ++i) {
            const std::string& name = c.old[std::size_t(i)];
            // A .7pl name holds no part number, so it is written as part 1 of 1; the numbered ones
            // take theirs from the name, file.p0a becoming part 10 of 10.
            const bool single = name.ends_with(".7pl");
            writeFile(work / name, partText("old\n/EX\n", single ? 1 : partNumberOf(name),
                                            single ? 1 : 10, "FILE.TXT"));
            // Has to come after the write, which gives the file a new time.
            makeOld(work / name);
        }
        // Keep the contents as well as the names, so that a leftover that was rewritten in place
        // is noticed too.
        const std::vector<std::string> leftBefore = [&] {
            std::vector<std::string> texts;
            for (const std::string& name : c.left)
                texts.push_back(readFile(work / name));
            return texts;
        }();
        // Copied after the old parts are in place, so that the new files replace those of the same
        // name, as a real second run would.
        copySample("five-parts");
        encoderRan();
        assembleUploadFile(settings, encoderStart);

        std::string expected;
        for (int p = 1; p <= 5; ++p)
            expected += fivePartsMessage(p);
        EXPECT_EQ(readFile(upload), expected) << c.what;
        // Only the leftovers remain, so the five merged parts must have been deleted.
        EXPECT_EQ(namesIn(work), c.left) << c.what;
        for (std::size_t i = 0; i < c.left.size(); ++i)
            EXPECT_EQ(readFile(work / c.left[i]), leftBefore[i]) << c.what;
        const std::string warning = "\xFE Warning : " + std::to_string(c.left.size()) +
                                    " old part file(s) left in the work directory\n";
        // Checked both ways: the warning appears with the right count when old parts remain, and
        // is absent when there are none.
        EXPECT_EQ(videoText().find(warning) != std::string::npos, !c.left.empty()) << c.what << "\n"
                                                                                   << videoText();
        EXPECT_NE(videoText().find("\xFE Number of 7+ parts : 5\n"), std::string::npos) << c.what;
    }
}

} // namespace
