// The upload file assembly against the real platform layer: a scratch start directory and
// work directory, the job settings of a typical job, and the part files (recorded from a
// real encoder, or written by the test) read back as the upload file.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "job/message_header.h"
#include "job/settings.h"
#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/file_facts.h"
#include "platform/terminal/console.h"
#include "support/crlf.h"
#include "support/platform_start.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

inline const fs::path samples = fs::path(PAKPOST_FIXTURES) / "encoder-samples";

// The 7PLUS header line that starts a part: its number, the count, the file and its size.
inline std::string partHeaderLine(int number, int count, const std::string& fileName = "FILE.ZIP",
                                  int fileSize = 20000) {
    char line[80];
    std::snprintf(line, sizeof line, " go_7+. %03d of %03d %-12s %07d 1100 044 (7PLUS v2.2) ",
                  number, count, fileName.c_str(), fileSize);
    return line;
}

// A part file as the encoder writes it (LF line ends), and its lines in the upload file.
inline std::string partText(const std::string& body, int number = 1, int count = 1,
                            const std::string& fileName = "FILE.ZIP") {
    return partHeaderLine(number, count, fileName) + "\n" + body;
}
inline std::string partCopied(const std::string& crLfBody, int number = 1, int count = 1,
                              const std::string& fileName = "FILE.ZIP") {
    return partHeaderLine(number, count, fileName) + "\r\n" + crLfBody;
}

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

    // The part files are written beside the layer, as the encoder writes them; its run
    // ends as a child's run does, with every kept listing dropped.
    static void encoderRan() { platform::forgetKeptListings(); }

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
