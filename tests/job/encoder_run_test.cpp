// The encoder's command line and the command processor's tail. The run itself is tested
// end to end (tests/e2e/encoder_run_test.cpp).
#include "job/encoder_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CommandCase {
    std::string encoderDir, sourceFile;
    std::int32_t splitSize;
    std::string command;
};

TEST(EncoderCommand, JoinsTheEncoderTheFileAndTheSplitSize) {
    const CommandCase cases[] = {
        {"C:\\7PLUS", "C:\\HAM\\FILE.ZIP", 5000,
         "C:\\7PLUS\\7PLUS.EXE C:\\HAM\\FILE.ZIP -y -t /EX -sb 5000"},
        {"/opt/7plus", "C:\\HAM\\FILE.ZIP", 36000,
         "/opt/7plus\\7PLUS.EXE C:\\HAM\\FILE.ZIP -y -t /EX -sb 36000"},
        // An empty encoder directory means the root of the current drive.
        {"", "FILE.ZIP", 500, "\\7PLUS.EXE FILE.ZIP -y -t /EX -sb 500"},
        // An empty file name still runs the encoder, with two blanks in a row.
        {"C:\\7PLUS", "", 5000, "C:\\7PLUS\\7PLUS.EXE  -y -t /EX -sb 5000"},
    };
    for (const CommandCase& c : cases)
        EXPECT_EQ(encoderCommand(c.encoderDir, c.sourceFile, c.splitSize), c.command)
            << "\"" << c.encoderDir << "\", \"" << c.sourceFile << "\", " << c.splitSize;
}

TEST(EncoderCommand, ALongerCommandIsCutAt255Characters) {
    const std::string dir = "C:\\" + std::string(240, 'D');
    const std::string command = encoderCommand(dir, "C:\\HAM\\FILE.ZIP", 5000);
    EXPECT_EQ(command, (dir + "\\7PLUS.EXE C:\\HAM\\FILE.ZIP -y -t /EX -sb 5000").substr(0, 255));
}

TEST(CommandTail, RunsTheCommandOnceWithItsOutputToNul) {
    EXPECT_EQ(commandTail("C:\\7PLUS\\7PLUS.EXE C:\\HAM\\FILE.ZIP -y -t /EX -sb 5000"),
              "/C C:\\7PLUS\\7PLUS.EXE C:\\HAM\\FILE.ZIP -y -t /EX -sb 5000 > NUL");
}

} // namespace
