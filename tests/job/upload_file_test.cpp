// The upload file assembly against the real platform layer: part files (recorded from a
// real encoder, or written here) in a scratch work directory, the upload file read back.
#include "job/upload_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "job/merge_row.h"
#include "job/message_header.h"
#include "job/part_files.h"
#include "job/settings.h"
#include "job/upload_output.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/video.h"
#include "support/platform_start.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const fs::path samples = fs::path(PAKPOST_FIXTURES) / "encoder-samples";

// A scratch directory whose host name is already a lower-case 8.3 name, so that its
// DOS name leads back to it alone however many scratch directories exist beside it.
struct ScratchDir {
    fs::path path;
    ScratchDir() {
        std::random_device random;
        for (;;) {
            char name[16];
            std::snprintf(name, sizeof name, "pk%06x", unsigned(random() & 0xFFFFFF));
            path = fs::temp_directory_path() / name;
            if (fs::create_directory(path)) break;
        }
    }
    ~ScratchDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
};

std::string withCrLf(const std::string& lfText) {
    std::string out;
    for (char c : lfText) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The text of a screen row, trailing blanks removed.
std::string screenRow(int row) {
    std::string text;
    for (int column = 0; column < platform::screenColumns; ++column)
        text += char(platform::videoMemory()[(row - 1) * platform::screenColumns + column] & 0xFF);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string screenText() {
    std::string text;
    for (int row = 1; row <= platform::videoRows(); ++row) text += screenRow(row) + "\n";
    return text;
}

class Assembly : public ::testing::Test {
protected:
    ScratchDir root;
    fs::path start = root.path / "start";
    fs::path work = root.path / "work";
    fs::path upload = start / "PAKPOST.OUT";

    static void SetUpTestSuite() {
        setenv("PAKPOST_CLOCK", "1995-03-05 09:05:00", 1);
        setenv("PAKPOST_DELAY_SCALE", "0", 1);
        startPlatformForTests();
        initJobData();
    }

    void SetUp() override {
        fs::create_directories(start);
        fs::create_directories(work);
        ASSERT_EQ(platform::changeDirectory(platform::dosPathOfHost(start.string())),
                  DosError::none);
        JobSettings& s = jobSettings();
        s = JobSettings{};
        s.sourceFile = "C:\\HAM\\FILE.ZIP";
        s.messageType = "B";
        s.toCall = "USERS";
        s.homeBbs = "HOMBBS";
        s.ownCall = "MYCALL";
        s.outputFile = "PAKPOST.OUT";
        s.defaultSubject = "%N %P/%A %S";
        s.splitSize = 5000;
        s.workDir = platform::dosPathOfHost(work.string());
        platform::textColor(7);
        platform::textBackground(0);
        platform::clrScr();
    }

    void TearDown() override { platform::changeDirectory(platform::dosPathOfHost("/")); }

    void copySample(const std::string& folder) {
        for (const auto& entry : fs::directory_iterator(samples / folder / "output"))
            fs::copy_file(entry.path(), work / entry.path().filename());
    }

    std::string startDos() const { return platform::fullPath(platform::dosPathOfHost(start.string())); }

    void expectBackInStart() {
        EXPECT_EQ(platform::currentDirectory(0).value, startDos());
    }
};

std::string header(const std::string& subject) {
    return "SB USERS @ HOMBBS < MYCALL\r\n" + subject + "\r\n" + signatureLine() + "\r\n\r\n";
}

TEST_F(Assembly, TheRealEncodersFivePartsBecomeFiveMessages) {
    copySample("five-parts");
    assembleUploadFile();

    std::string expected;
    for (int part = 1; part <= 5; ++part)
        expected += header("FILE.ZIP " + std::to_string(part) + "/5 4 Kb") +
                    withCrLf(readFile(samples / "five-parts" / "output" /
                                      ("file.p0" + std::to_string(part))));
    const std::string written = readFile(upload);
    EXPECT_EQ(written, expected);
    EXPECT_NE(written.find_first_of("\xB0\xB1\xB2\xFC"), std::string::npos)
        << "the parts carry bytes above 127, unchanged";
    EXPECT_TRUE(namesIn(work).empty());
    expectBackInStart();
    EXPECT_NE(screenText().find("\xFE Number of 7+ parts : 5\n"), std::string::npos);
    EXPECT_NE(screenText().find("\xFE Creating : " + startDos() + "\\PAKPOST.OUT\n"),
              std::string::npos)
        << screenText();
}

TEST_F(Assembly, TwelvePartsAreNumberedOneToTwelveWithHexadecimalNames) {
    copySample("twelve-parts");
    jobSettings().sourceFile = "C:\\DATA\\DATA.BIN";
    jobSettings().defaultSubject = "%P/%A %O %o";
    assembleUploadFile();

    const char* names[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "0a", "0b", "0c"};
    std::string expected;
    for (int part = 1; part <= 12; ++part) {
        std::string lower = std::string("data.p") + names[part - 1];
        std::string upper = "DATA.P" + std::string(names[part - 1]);
        if (part >= 10) upper.back() = char(upper.back() - 'a' + 'A');
        expected += header(std::to_string(part) + "/12 " + upper + " " + lower) +
                    withCrLf(readFile(samples / "twelve-parts" / "output" / lower));
    }
    EXPECT_EQ(readFile(upload), expected);
    EXPECT_TRUE(namesIn(work).empty());
}

TEST_F(Assembly, OnePartIsOneMessageNumberedOneOfOne) {
    copySample("one-part");
    jobSettings().sourceFile = "C:\\HAM\\SMALL.TXT";
    assembleUploadFile();

    EXPECT_EQ(readFile(upload), header("SMALL.TXT 1/1 4 Kb") +
                                    withCrLf(readFile(samples / "one-part/output/small.7pl")));
    EXPECT_TRUE(namesIn(work).empty());
    EXPECT_NE(screenText().find("\xFE Merging... ok\n"), std::string::npos) << screenText();
    expectBackInStart();
}

TEST_F(Assembly, AOnePartFileBesideNumberedPartsMakesAOnePartJob) {
    copySample("one-part");
    writeFile(work / "small.p01", "first\n");
    writeFile(work / "small.p02", "second\n");
    jobSettings().sourceFile = "SMALL.TXT";
    assembleUploadFile();

    EXPECT_EQ(readFile(upload), header("SMALL.TXT 1/1 4 Kb") +
                                    withCrLf(readFile(samples / "one-part/output/small.7pl")));
    EXPECT_EQ(namesIn(work), (std::vector<std::string>{"small.p01", "small.p02"}));
}

TEST_F(Assembly, AnExistingUploadFileIsContinued) {
    writeFile(upload, "OLD MESSAGE\r\n");
    writeFile(work / "file.7pl", "line\n/EX\n");
    assembleUploadFile();

    EXPECT_EQ(readFile(upload), "OLD MESSAGE\r\n" + header("FILE.ZIP 1/1 4 Kb") + "line\r\n/EX\r\n");
    EXPECT_NE(screenText().find("\xFE Adding to : " + startDos() + "\\PAKPOST.OUT\n"),
              std::string::npos)
        << screenText();
}

struct ExistingUpload {
    std::string before;
    std::string kept;
};

TEST_F(Assembly, AnExistingUploadFileIsCutAtAnEndOfFileMarkInItsLast128Bytes) {
    const ExistingUpload cases[] = {
        {"OLD\r\n\x1A", "OLD\r\n"},
        {"OLD\r\n\x1A\x1Agarbage", "OLD\r\n"},
        {"A\x1A" + std::string(127, 'b'), "A"},
        // A mark further back than the last 128 bytes stays.
        {"A\x1A" + std::string(128, 'b'), "A\x1A" + std::string(128, 'b')},
    };
    for (const ExistingUpload& c : cases) {
        writeFile(upload, c.before);
        writeFile(work / "file.7pl", "x\n");
        assembleUploadFile();
        EXPECT_EQ(readFile(upload), c.kept + header("FILE.ZIP 1/1 4 Kb") + "x\r\n")
            << "upload file before: " << ::testing::PrintToString(c.before);
    }
}

struct PartText {
    std::string part;
    std::string copied;
};

TEST_F(Assembly, EveryPartLineIsCopiedWithCrLf) {
    const PartText cases[] = {
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\rb\r", "a\r\nb\r\n"},
        {"a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd\r\n"},
        {"\n\n", "\r\n\r\n"},
        {"", ""},
        {"\xDB\xB0\x80\xFF\n", "\xDB\xB0\x80\xFF\r\n"},
        {std::string(300, 'x') + "\ny\n", std::string(255, 'x') + "\r\ny\r\n"},
        {"a\n\x1A" "after the mark\n", "a\r\n"},
    };
    for (const PartText& c : cases) {
        fs::remove(upload);
        writeFile(work / "file.7pl", c.part);
        assembleUploadFile();
        EXPECT_EQ(readFile(upload), header("FILE.ZIP 1/1 4 Kb") + c.copied)
            << "part file: " << ::testing::PrintToString(c.part);
    }
}

TEST_F(Assembly, SendLineAndSubjectFollowTheSettings) {
    struct Case {
        std::string toCall, ownCall, subject, defaultSubject;
        std::string sendLine, subjectLine;
    };
    const Case cases[] = {
        {"USERS", "", "", "%N", "SB USERS @ HOMBBS < ", "FILE.ZIP"},
        {"", "MYCALL", "", "%N", "SB  @ HOMBBS < MYCALL", "FILE.ZIP"},
        {"USERS", "MYCALL", "typed %P", "%N", "SB USERS @ HOMBBS < MYCALL", "typed 1"},
        {"USERS", "MYCALL", "", "", "SB USERS @ HOMBBS < MYCALL", ""},
    };
    for (const Case& c : cases) {
        fs::remove(upload);
        jobSettings().toCall = c.toCall;
        jobSettings().ownCall = c.ownCall;
        jobSettings().subject = c.subject;
        jobSettings().defaultSubject = c.defaultSubject;
        writeFile(work / "file.7pl", "x\n");
        assembleUploadFile();
        EXPECT_EQ(readFile(upload), c.sendLine + "\r\n" + c.subjectLine + "\r\n" +
                                        signatureLine() + "\r\n\r\nx\r\n")
            << "to \"" << c.toCall << "\", own call \"" << c.ownCall << "\", subject \""
            << c.subject << "\", default \"" << c.defaultSubject << "\"";
    }
}

TEST_F(Assembly, TheSignatureLineHasItsFixedBytes) {
    EXPECT_EQ(signatureLine(), "\xDB\xB2\xB1\xB0 PAKPOST v2.35  KOBALT SOFT \xB0\xB1\xB2\xDB");
}

TEST_F(Assembly, AnOutputNameWithADirectoryIsTakenInTheWorkDirectory) {
    fs::create_directories(work / "sub");
    jobSettings().outputFile = "SUB\\UP.TXT";
    writeFile(work / "file.7pl", "x\n");
    assembleUploadFile();
    EXPECT_EQ(readFile(work / "sub" / "UP.TXT"), header("FILE.ZIP 1/1 4 Kb") + "x\r\n");
    EXPECT_FALSE(fs::exists(upload));
}

TEST_F(Assembly, AnUnusableWorkDirectoryLeavesTheJobInTheStartDirectory) {
    jobSettings().workDir = "";
    writeFile(start / "file.7pl", "x\n");
    assembleUploadFile();
    EXPECT_EQ(readFile(upload), header("FILE.ZIP 1/1 4 Kb") + "x\r\n");
    EXPECT_FALSE(fs::exists(start / "file.7pl"));
    const std::string warning =
        "\xFE Warning : can't find drive/dir, continue in default drive/dir !\n";
    const std::string screen = screenText();
    const std::size_t first = screen.find(warning);
    ASSERT_NE(first, std::string::npos) << screen;
    EXPECT_NE(screen.find(warning, first + 1), std::string::npos)
        << "once when counting, once when writing:\n" << screen;
}

struct CountCase {
    std::vector<std::string> files;
    int count;
};

TEST_F(Assembly, CountPartsFindsOnePartOrTheNumberedOnes) {
    const CountCase cases[] = {
        {{}, 0},
        {{"file.7pl"}, 1},
        {{"file.7pl", "file.p01", "file.p02"}, 1},
        {{"file.p01", "file.p02", "file.p04"}, 3},
        {{"FILE.P01", "file.p0A", "file.pff"}, 3},
        {{"file.p00"}, 0},
        {{"file.p0g", "file.pg1", "file.p1"}, 0},
        {{"file.pa1", "file.p1b"}, 2},
        {{"other.p01", "file.txt"}, 0},
        {{"file.p01/"}, 0},   // a directory does not count
    };
    for (const CountCase& c : cases) {
        fs::remove_all(work);
        fs::create_directories(work);
        for (const std::string& name : c.files) {
            if (name.back() == '/')
                fs::create_directories(work / name);
            else
                writeFile(work / name, "x\n");
        }
        EXPECT_EQ(countParts("FILE"), c.count) << ::testing::PrintToString(c.files);
        expectBackInStart();
    }
}

// The stops end the program, so they run in a child and the files are looked at afterwards.
class AssemblyStops : public Assembly {};

TEST_F(AssemblyStops, AGapInTheNumberingKeepsTheEarlierMessagesAndStops) {
    writeFile(work / "file.p01", "one\n");
    writeFile(work / "file.p02", "two\n");
    writeFile(work / "file.p04", "four\n");
    EXPECT_EXIT(assembleUploadFile(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readFile(upload),
              header("FILE.ZIP 1/3 4 Kb") + "one\r\n" + header("FILE.ZIP 2/3 4 Kb") + "two\r\n");
    EXPECT_EQ(namesIn(work), std::vector<std::string>{"file.p04"});
}

TEST_F(AssemblyStops, NoPartsLeaveAnEmptyUploadFileAndStop) {
    EXPECT_EXIT(assembleUploadFile(), ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(fs::exists(upload));
    EXPECT_EQ(readFile(upload), "");
}

TEST_F(AssemblyStops, ALoneFirstNumberedPartIsARunTimeErrorStop) {
    writeFile(work / "file.p01", "one\n");
    EXPECT_EXIT(assembleUploadFile(), ::testing::ExitedWithCode(2), "");
    EXPECT_EQ(namesIn(work), std::vector<std::string>{"file.p01"});
}

TEST_F(AssemblyStops, AFullDiskStopsWithError101AndKeepsThePart) {
    jobSettings().outputFile = "/dev/full";
    // Small parts whose messages fit in the upload file's buffer: only writing it out
    // before the deletion shows that the disk is full.
    for (const char* folder : {"five-parts", "one-part", ""}) {
        fs::remove_all(work);
        fs::create_directories(work);
        if (*folder) {
            copySample(folder);
        } else {
            writeFile(work / "file.p01", "one\n");
            writeFile(work / "file.p02", "two\n");
        }
        const std::vector<std::string> before = namesIn(work);
        jobSettings().sourceFile = before.front() == "small.7pl" ? "SMALL.TXT" : "FILE.ZIP";
        EXPECT_EXIT(assembleUploadFile(), ::testing::ExitedWithCode(101), "") << folder;
        EXPECT_EQ(namesIn(work), before) << folder;
    }
}

TEST_F(AssemblyStops, AnEmptyOutputNameIsARunTimeErrorStop) {
    jobSettings().outputFile = "";
    writeFile(work / "file.7pl", "x\n");
    auto runTimeErrorStop = [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; };
    EXPECT_EXIT(assembleUploadFile(), runTimeErrorStop, "");
    EXPECT_TRUE(fs::exists(work / "file.7pl"));
}

TEST(MergeRow, ShowsThePartAndASpinnerThatTurnsWithEveryLine) {
    startPlatformForTests();
    platform::clrScr();
    platform::gotoXY(1, 5);
    platform::writeLine("the text of the previous part, longer than the merging row itself");
    platform::writeLine();
    platform::writeLine("below");
    platform::gotoXY(1, 5);
    MergeRow row = rememberMergeRow();
    showMerging(row, "FILE.P0A");
    EXPECT_EQ(screenRow(5), "\xFE Merging : FILE.P0A");
    EXPECT_EQ(screenRow(6), "below") << "the rows below move up";
    openSpinner(row);
    EXPECT_EQ(screenRow(5), "\xFE Merging : FILE.P0A" + std::string(9, ' ') + "[ ]");
    const char turns[] = "\xB3\xB3\\\\\xC4\xC4//\xB3\xB3";
    for (int i = 0; turns[i]; ++i) {
        turnSpinner(row);
        EXPECT_EQ(screenRow(5).substr(29), std::string("[") + turns[i] + "]") << "turn " << i + 1;
    }
    showMerging(row, "FILE.P0B");
    openSpinner(row);
    turnSpinner(row);
    EXPECT_EQ(screenRow(5).substr(29), "[\xB3]") << "every part starts at the first character";
    closeMergeRow(row);
    EXPECT_EQ(screenRow(5), "");
    EXPECT_EQ(platform::whereX(), 1);
    EXPECT_EQ(platform::whereY(), 6);
}

TEST(PartNames, BaseNameAndPartNames) {
    EXPECT_EQ(partBaseName("C:\\HAM\\FILE.ZIP"), "FILE");
    EXPECT_EQ(partBaseName("C:\\HAM.DIR\\FILE.ZIP"), "FILE");
    EXPECT_EQ(partBaseName("C:/ham.dir/file.tar.gz"), "FILE");
    EXPECT_EQ(partBaseName("noext"), "NOEXT");
    EXPECT_EQ(partBaseName(""), "");
    EXPECT_EQ(singlePartName("FILE"), "FILE.7PL");
    EXPECT_EQ(numberedPartName("FILE", 1), "FILE.P01");
    EXPECT_EQ(numberedPartName("FILE", 10), "FILE.P0A");
    EXPECT_EQ(numberedPartName("FILE", 255), "FILE.PFF");
}

TEST(PartNames, PartNumberOfAName) {
    const std::pair<const char*, int> cases[] = {
        {"FILE.P01", 1}, {"FILE.P0A", 10}, {"file.p0c", 12}, {"FILE.PFF", 255},
        {"FILE.P00", 0}, {"FILE.P0G", 0},  {"FILE.P1", 0},   {"FILE.P", 0},
        {"FILE", 0},     {"FILE.X1F", 31},
    };
    for (auto [name, number] : cases) EXPECT_EQ(partNumberOf(name), number) << name;
}

TEST(UploadPath, PlainNamesGoToTheStartDirectory) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"C:\\HAM", "PAKPOST.OUT", "C:\\HAM\\PAKPOST.OUT"},
        {"C:\\", "PAKPOST.OUT", "C:\\PAKPOST.OUT"},
        {"C:\\HAM", "OUT\\UP.TXT", "OUT\\UP.TXT"},
        {"C:\\HAM", "D:\\UP.TXT", "D:\\UP.TXT"},
        {"C:\\HAM", "/dev/full", "/dev/full"},
        {"C:\\HAM", "", "C:\\HAM\\"},
    };
    for (auto [startDir, output, path] : cases)
        EXPECT_EQ(uploadFilePath(startDir, output), path) << startDir << " + " << output;
}

} // namespace
