// Decoding sets our encoder wrote (its parts are byte for byte those of the encoder other
// stations use): whole, damaged the ways a radio link damages them, and damaged on purpose.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "code_table.h"
#include "decoder_sets.h"
#include "encoder_process.h"
#include "line_coding.h"

namespace encoderTest {
namespace {

using pakpost::encoder::encodeCodeLine;
using pakpost::encoder::encodeHeaderLine;
using pakpost::encoder::lineBytes;
using pakpost::encoder::lineLength;

// A code line of our own making, for lines a real encoder never writes.
std::string codeLine(unsigned number, std::uint8_t fill) {
    // The checks are computed for whatever number is given, so the line is sound in itself and
    // only its number can be out of place.
    std::array<std::uint8_t, lineBytes> bytes;
    bytes.fill(fill);
    std::array<char, lineLength> line;
    encodeCodeLine(bytes, number, line);
    return std::string(line.data(), line.size());
}

// Wraps the name in slashes and brings it to 62 characters, padding a short one with more slashes
// and cutting a long one: ".." becomes "/../" and 58 slashes. The two slashes around the name are
// what leaves 60 characters for the name itself.
std::string nameLine(const std::string& name) {
    std::string text = "/" + name + "/";
    text.resize(62, '/');
    std::array<char, lineLength> line;
    encodeHeaderLine(text, '*', line);
    return std::string(line.data(), line.size());
}

struct RoundTrip {
    const char* name;
    std::size_t size;
    std::vector<std::string> options;
    const char* firstPart;
    const char* decodedName; // the name line carries 60 characters at most
};

// The sizes include a single byte and 62 * 26 = 1612 bytes, which fill a part of 26 code lines to
// the last byte. A set of one part is named .7pl, a longer one starts at .p01. The last name is
// cut before its extension, not at its end: 56 characters and ".zip" make 60.
const RoundTrip roundTrips[] = {
    {"one.bin", 1, {}, "one.7pl", "one.bin"},
    {"lines.bin", 62 * 26, {"-sb", "2000"}, "lines.7pl", "lines.bin"},
    {"big.bin", 100000, {"-sb", "5000"}, "big.p01", "big.bin"},
    {"My Report (final).txt",
     7000,
     {"-sb", "3000", "-t", "/EX"},
     "my_repor.p01",
     "My Report (final).txt"},
    {"antenna_design_notes_for_the_two_element_quad_version_two_and_three.zip",
     5000,
     {},
     "antenna_.7pl",
     "antenna_design_notes_for_the_two_element_quad_version_tw.zip"},
};

TEST(Decoder, DecodesWhatTheEncoderWroteToTheSameBytesNameAndTime) {
    for (const RoundTrip& trip : roundTrips) {
        SCOPED_TRACE(trip.name);
        EncodedSet set(trip.name, trip.size, trip.options);
        const std::string firstPart = trip.firstPart;
        // The set can be named with or without the extension: for big.p01 the two arguments are
        // "big" and "big.p01".
        for (const std::string& arg : {firstPart.substr(0, firstPart.find('.')), firstPart}) {
            const RunResult result = runEncoder(set.work.path, {arg});
            expectDecoded(set, result, trip.decodedName);
            EXPECT_EQ(result.err, "");
            // Otherwise the second run could write nothing and still pass on the first run's file.
            fs::remove(set.work.path / trip.decodedName);
        }
    }
}

// The same line of all four parts damaged (code line 1 of part 1, code line 2 of the others,
// unless told); the set still decodes, with the time of the stop lines.
struct Damage {
    const char* what;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    std::string (*damage)(std::string);
    int line = 3; // from the end when negative
};

// In a line of 69 characters, 0 to 63 carry the data, 64 to 66 the check and 67 to 68 the seal, so
// position 65 damages the check and 68 the seal. Taking out or adding a character also moves those
// after it, and the line comes to 68 or 70 characters.
const Damage damages[] = {
    {"a character changed", [](std::string l) { return l.replace(30, 1, "?"); }},
    {"a check character changed", [](std::string l) { return l.replace(65, 1, "?"); }},
    {"a character missing", [](std::string l) { return l.erase(0, 1); }},
    {"a character extra", [](std::string l) { return l.insert(40, "x"); }},
    {"a leading blank, as a line sent on air gets", [](std::string l) { return " " + l; }},
    {"trailing blanks", [](std::string l) { return l + "    "; }},
    {"the seal changed, which a good line needs not",
     [](std::string l) { return l.replace(68, 1, "?"); }},
    {"the start line, a character changed", [](std::string l) { return l.replace(9, 1, "7"); }, 0},
    {"the stop line, a character missing", [](std::string l) { return l.erase(20, 1); }, -1},
};

TEST(Decoder, RepairsOneDamagedCharacterPerLine) {
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // A new set for each damage, so that they do not add up. 5000 bytes make 81 code lines at
        // 62 bytes each: three parts of 26 and a fourth of 3.
        EncodedSet set("src.bin", 5000, {"-sb", "2000"});
        for (const std::string& part : fileNames(set.work.path)) {
            std::vector<std::string> text = lines(set.part(part));
            // A negative line is added to the unsigned size and wraps round to the right index: in
            // part 4, with 5 lines, 5 + -1 gives 4, the stop line. Index 3 is still a code line
            // there, the last one.
            std::string& line = text[d.line < 0 ? text.size() + d.line : std::size_t(d.line)];
            line = d.damage(line);
            writeLines(set.part(part), text);
        }
        expectDecoded(set, runEncoder(set.work.path, {"src"}), "src.bin");
    }
}

// lines() splits at \n alone and drops it, so writeLines can close each line with the end under
// test. With "\r" the rewritten part holds no \n at all.
TEST(Decoder, ReadsEveryLineEnd) {
    for (const std::string end : {"\r\n", "\r", "\n\r"}) {
        EncodedSet set("src.bin", 5000, {"-sb", "2000"});
        for (const char* part : {"src.p01", "src.p02", "src.p03"})
            writeLines(set.part(part), lines(set.part(part)), end);
        expectDecoded(set, runEncoder(set.work.path, {"src"}), "src.bin");
    }
}

// Lines whose checks hold but whose numbers lie past the part's last line are refused: taken,
// an extra line at the end would make the file too long, a stray one mid-part would lose the
// rest of the part.
TEST(Decoder, RefusesLineNumbersPastThePartsLastLine) {
    for (const std::size_t at : {std::size_t{28}, std::size_t{6}}) {
        SCOPED_TRACE(at);
        EncodedSet set("src.bin", 5000, {"-sb", "2000"}); // 26 lines a part
        std::vector<std::string> text = lines(set.part("src.p01"));
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), codeLine(26, 0xAA));
        // Inserted at the same index, so 300 comes before 26. 26 is the first number past the end;
        // 300 needs the ninth bit, as its low eight alone would read as 44, also past the end.
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), codeLine(300, 0x55));
        writeLines(set.part("src.p01"), text);
        expectDecoded(set, runEncoder(set.work.path, {"src"}), "src.bin");
    }
}

TEST(Decoder, ALongNameThatIsNoPlainFileNameGivesTheHeaderName) {
    for (const char* longName : {"..", ".", "docs", "a\\b"}) {
        SCOPED_TRACE(longName);
        EncodedSet set("src.bin", 5000, {"-sb", "2000"});
        // Makes "docs" the name of an existing folder; a file put inside it would show in the last
        // check.
        fs::create_directory(set.work.path / "docs");
        std::vector<std::string> text = lines(set.part("src.p01"));
        // Encoded afresh by the encoder's own routine, so the name is what the decoder has to
        // refuse, not a damaged line.
        text[1] = nameLine(longName);
        writeLines(set.part("src.p01"), text);
        expectDecoded(set, runEncoder(set.work.path, {"src"}), "src.bin");
        EXPECT_TRUE(fs::is_empty(set.work.path / "docs"));
    }
}

// The name line of a file named "ex..." or "ab..." went on air with a blank in front.
TEST(Decoder, ANameLineSentWithALeadingBlankKeepsTheLongName) {
    EncodedSet set("src.bin", 5000, {"-sb", "2000"});
    std::vector<std::string> text = lines(set.part("src.p01"));
    text[1] = " " + nameLine("Example Antenna.zip");
    writeLines(set.part("src.p01"), text);
    // Falling back to the header name would give src.bin, and the file looked for here would be
    // missing.
    expectDecoded(set, runEncoder(set.work.path, {"src"}), "Example Antenna.zip");
}

TEST(Decoder, ReplacesALinkAtTheDecodedNameNotWhatItPointsTo) {
    EncodedSet set("src.bin", 5000, {"-sb", "2000"});
    TempDir home;
    writeFile(home.path / "mine.txt", "the user's own\n");
    fs::create_symlink(home.path / "mine.txt", set.work.path / "src.bin");
    // This reads through links, so it would pass even if the decoder had written into mine.txt;
    // the two checks after it tell the cases apart.
    expectDecoded(set, runEncoder(set.work.path, {"src"}), "src.bin");
    EXPECT_FALSE(fs::is_symlink(set.work.path / "src.bin"));
    EXPECT_EQ(readFile(home.path / "mine.txt"), "the user's own\n");
}

TEST(Decoder, WritesNoWorkingFileThroughALink) {
    EncodedSet set("src.bin", 5000, {"-sb", "2000"});
    TempDir home;
    writeFile(home.path / "mine.txt", "the user's own\n");
    fs::create_symlink(home.path / "mine.txt", set.work.path / "src.err");
    std::vector<std::string> text = lines(set.part("src.p02"));
    text.erase(text.begin() + 3);
    writeLines(set.part("src.p02"), text);
    const RunResult result = runEncoder(set.work.path, {"src"});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_EQ(readFile(home.path / "mine.txt"), "the user's own\n");
}

TEST(Decoder, TellsWhatIsWrongWithAPartByItsStatus) {
    struct Case {
        const char* what;
        void (*spoil)(const EncodedSet&);
        int status;
    };
    const Case cases[] = {
        {"no start line", [](const EncodedSet& s) { writeFile(s.part("src.p01"), "hello\n"); }, 3},
        {"8th bit stripped",
         [](const EncodedSet& s) {
             // Clears the top bit of each byte, so 0xAA becomes 0x2A, while line ends and plain
             // ASCII stay as they are.
             std::string t = readFile(s.part("src.p01"));
             for (char& c : t)
                 c = static_cast<char>(c & 0x7F);
             writeFile(s.part("src.p01"), t);
         },
         9},
        {"the parts of two sets",
         [](const EncodedSet& s) {
             // Part 2's file now holds part 1. The option is needed because the target exists and
             // copy_file would otherwise throw.
             fs::copy_file(s.part("src.p01"), s.part("src.p02"),
                           fs::copy_options::overwrite_existing);
         },
         4},
        {"a start line damaged twice",
         [](const EncodedSet& s) {
             std::vector<std::string> t = lines(s.part("src.p02"));
             // Two characters side by side, one more than the repair of a start line copes with in
             // the damages above.
             t[0].replace(20, 2, "XX");
             writeLines(s.part("src.p02"), t);
         },
         5},
        {"a part missing", [](const EncodedSet& s) { fs::remove(s.part("src.p03")); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EncodedSet set("src.bin", 5000, {"-sb", "2000"});
        c.spoil(set);
        const RunResult result = runEncoder(set.work.path, {"src"});
        EXPECT_EQ(result.status, c.status) << result.out;
        EXPECT_FALSE(fs::exists(set.work.path / "src.7mf"));
        EXPECT_FALSE(fs::exists(set.work.path / "src.bin"));
    }
}

} // namespace
} // namespace encoderTest
