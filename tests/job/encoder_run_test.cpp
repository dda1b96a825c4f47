// The encoder's command line and the command processor's tail. The run itself is tested
// end to end (tests/e2e/encoder_run_test.cpp).
#include "job/encoder_run.h"

#include <gtest/gtest.h>

#include <string>

#include "job/command_fit.h"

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

// Cut short, the command would name another file or lose its options.
TEST(EncoderCommand, ALongCommandIsKeptWhole) {
    const std::string dir = "C:\\" + std::string(240, 'D');
    const std::string source = "C:\\" + std::string(250, 'S');
    EXPECT_EQ(encoderCommand(dir, source, 5000),
              dir + "\\7PLUS.EXE " + source + " -y -t /EX -sb 5000");
}

// EXEC takes a program path of 63 characters and a tail of 126; our own command
// processor takes the whole line from CMDLINE.
TEST(CommandFitRule, PathAndTailLengths) {
    struct Case {
        std::size_t comspec, tail;
        bool ours;
        CommandFit fit;
    };
    const Case cases[] = {
        {63, 126, false, CommandFit::fits},        {63, 126, true, CommandFit::fits},
        {64, 10, true, CommandFit::pathTooLong},   {64, 300, false, CommandFit::pathTooLong},
        {18, 127, false, CommandFit::tailTooLong}, {18, 127, true, CommandFit::fits},
        {18, 400, true, CommandFit::fits},         {0, 0, false, CommandFit::fits},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commandFit(c.comspec, c.tail, c.ours), c.fit)
            << c.comspec << " " << c.tail << " " << c.ours;
}

TEST(CommandTail, RunsTheCommandOnceWithItsOutputToNul) {
    EXPECT_EQ(commandTail("C:\\7PLUS\\7PLUS.EXE C:\\HAM\\FILE.ZIP -y -t /EX -sb 5000"),
              "/C C:\\7PLUS\\7PLUS.EXE C:\\HAM\\FILE.ZIP -y -t /EX -sb 5000 > NUL");
}

} // namespace
