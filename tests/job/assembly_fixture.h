// The upload file assembly against the real platform layer: a scratch start directory and
// work directory, the job settings of a typical job, and the part files (recorded from a
// real encoder, or written by the test) read back as the upload file.
#pragma once

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "job/message_header.h"
#include "job/settings.h"
#include "job/upload_file.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/file_facts.h"
#include "support/crlf.h"
#include "support/platform_start.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

inline const fs::path samples = fs::path(PAKPOST_FIXTURES) / "encoder-samples";

// The 7PLUS header line that starts a part: its number, the count, the file and its size,
// and the number of its code lines.
inline std::string partHeaderLine(int number, int count, const std::string& fileName = "FILE.ZIP",
                                  int fileSize = 20000, int lines = 68) {
    char line[80];
    std::snprintf(line, sizeof line, " go_7+. %03d of %03d %-12s %07d %04X %03X (7PLUS v2.2) ",
                  number, count, fileName.c_str(), fileSize, unsigned(lines * 64), unsigned(lines));
    return line;
}

// The lines of a text as a text file reader finds them: ended by CR LF, LF or CR.
inline int linesOf(const std::string& text) {
    int lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (text[i] == '\r' || text[i] == '\n') ++lines;
    }
    return lines + (text.empty() || text.back() == '\n' || text.back() == '\r' ? 0 : 1);
}

inline std::string stopLine(int number, int count) {
    char line[40];
    if (count == 1)
        std::snprintf(line, sizeof line, " stop_7+. (FILE.7PL)");
    else
        std::snprintf(line, sizeof line, " stop_7+. (FILE.P%02X/%02X)", number, count);
    return line;
}

// A whole part file as the encoder writes it (LF line ends): the header, the body as its
// code lines, the stop line and the terminator; and its lines in the upload file.
inline std::string partText(const std::string& body, int number = 1, int count = 1,
                            const std::string& fileName = "FILE.ZIP") {
    const bool open = !body.empty() && body.back() != '\n' && body.back() != '\r';
    return partHeaderLine(number, count, fileName, 20000, linesOf(body)) + "\n" + body +
           (open ? "\n" : "") + stopLine(number, count) + "\n/EX\n";
}
inline std::string partCopied(const std::string& crLfBody, int number = 1, int count = 1,
                              const std::string& fileName = "FILE.ZIP") {
    return partHeaderLine(number, count, fileName, 20000, linesOf(crLfBody)) + "\r\n" + crLfBody +
           stopLine(number, count) + "\r\n/EX\r\n";
}

// An upload file that an earlier job wrote: one whole message.
inline const std::string oldMessage = "SB ALL @ HOMBBS < MYCALL\r\nold\r\n\r\nline\r\n/EX\r\n";

// The four header lines of a message of the fixture's job.
inline std::string header(const std::string& subject) {
    return "SB USERS @ HOMBBS < MYCALL\r\n" + subject + "\r\n" + signatureLine() + "\r\n\r\n";
}

// The message that part 1 to 5 of the recorded five-part sample becomes in the fixture's job.
inline std::string fivePartsMessage(int part) {
    return header("FILE.ZIP " + std::to_string(part) + "/5 4 Kb") +
           withCrLf(
               readFile(samples / "five-parts" / "output" / ("file.p0" + std::to_string(part))));
}

// The assembly where files may grow only so far: the write that crosses the limit is cut
// short, as on a full disk.
inline void assembleWithRoomFor(std::uint64_t bytes, const JobSettings& settings,
                                const platform::FileStamp& started) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    assembleUploadFile(settings, started);
}

class Assembly : public ::testing::Test {
  protected:
    TempDir root;
    fs::path start = root / "start";
    fs::path work = root / "work";
    fs::path upload = start / "PAKPOST.OUT";
    platform::FileStamp encoderStart; // the parts written from here on are the job's
    JobSettings settings;

    static void SetUpTestSuite() {
        setenv("PAKPOST_CLOCK", "1995-03-05 09:05:00", 1);
        setenv("PAKPOST_DELAY_SCALE", "0", 1);
        startPlatformForTests();
    }

    void SetUp() override {
        fs::create_directories(start);
        fs::create_directories(work);
        ASSERT_EQ(platform::changeDirectory(platform::dosPathOfHost(start.string())),
                  DosError::none);
        encoderStart = platform::fileSystemClock();
        JobSettings& s = settings;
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
            fs::copy_file(entry.path(), work / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    }

    std::string startDos() const {
        return platform::fullPath(platform::dosPathOfHost(start.string()));
    }

    void expectBackInStart() { EXPECT_EQ(platform::currentDirectory(0).value, startDos()); }
};
