// PAKPOST jobs through pakpost-send into a real FBB: code lines that would end or cancel a
// message go on the air as text and still decode to the file; and each message is stored
// once, however often the upload file is sent, whatever jobs are added to it and however
// often a file holds it.
#include <gtest/gtest.h>

#include "e2e/batch_support.h"
#include "send_support.h"
#include "seven_plus_lines.h"

namespace {

using namespace sendtest;

// A job of N0CALL to USERS @ N0BBS at split 1000: 12 code lines of 62 bytes to a part.
struct Job {
    batch::BatchJob job;
    Job() {
        batch::Config config;
        config.ownCall = "N0CALL";
        config.homeBbs = "N0BBS";
        config.splitSize = "1000";
        job.configure(config);
    }
    ProgramRun run(const std::string& name, const std::string& bytes) {
        writeFile(job.start / name, bytes);
        const ProgramRun run = job.run({name});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return run;
    }
    std::string upload() const { return readFile(job.start / "PAKPOST.OUT"); }
};

// Three parts of 12 blocks; the blocks named here begin their code lines with /EX, /ex,
// /aB and /Ab, as the first and the last code line of a part and between.
std::string handMadeSource() {
    struct Breaking {
        int block;
        const char* three;
    };
    const Breaking breaking[] = {{0, "/EX"},  {5, "/ex"},  {11, "/aB"},
                                 {12, "/Ab"}, {23, "/EX"}, {30, "/aB"}};
    std::string source = batch::randomBytes(36 * 62, 7);
    for (const Breaking& b : breaking)
        source.replace(std::size_t(b.block) * 62, 62,
                       sevenplus::blockBeginningWith(b.three, unsigned(b.block)));
    return source;
}

std::vector<std::string> storedBodies(const Bbs& bbs, int first, int count) {
    std::vector<std::string> result;
    for (int n = first; n < first + count; ++n)
        result.push_back(bbs.stored(n));
    return result;
}

// The file's name begins with "ex", so the name line of part 1 ("/EXAMPLE.ZIP/") would end
// the message too; with a blank in front of it a decoder takes the name from the header.
TEST(OnTheAir, CodeLinesThatWouldEndTheMessageAreStoredWholeAndDecodeToTheFile) {
    const std::string source = handMadeSource();
    Job job;
    const ProgramRun made = job.run("EXAMPLE.ZIP", source);
    const char* warnings[] = {"part 1 line 2 would end",    "part 1 line 3 would end",
                              "part 1 line 8 would end",    "part 1 line 14 would cancel",
                              "part 2 line 2 would cancel", "part 2 line 13 would end",
                              "part 3 line 8 would cancel"};
    std::vector<std::string> expected;
    for (const char* w : warnings)
        expected.push_back(batch::report(std::string("Warning : ") + w +
                                         " the message; sent with a leading blank"));
    EXPECT_TRUE(batch::inOrder(made.output, expected)) << made.output;
    const std::string upload = job.upload();
    EXPECT_TRUE(sevenplus::decodeParts(bodies(upload), source.size()) == source);

    Bbs bbs;
    ASSERT_GT(bbs.pid, 0);
    const ProgramRun run = Sender().to(bbs, upload);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("All 3 messages stored."), std::string::npos) << run.output;
    const std::vector<std::string> stored = storedBodies(bbs, 101, 3);
    EXPECT_EQ(stored, bodies(upload));
    EXPECT_FALSE(bbs.hasMessage(104));
    EXPECT_NE(stored[0].find("\r\n /EXAMPLE.ZIP/"), std::string::npos) << "the blank is kept";
    EXPECT_TRUE(sevenplus::decodeParts(stored, source.size()) == source);
}

TEST(OnTheAir, EachMessageIsStoredOnceHoweverOftenTheFileIsSent) {
    Job job;
    job.run("FILE.ZIP", batch::randomBytes(2000, 1));
    const std::string first = job.upload();
    Bbs bbs;
    ASSERT_FALSE(HasFailure());
    Sender sender;
    ProgramRun run = sender.to(bbs, first);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("All 3 messages stored."), std::string::npos) << run.output;

    run = sender.to(bbs, first);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output,
              "3 messages already stored at 127.0.0.1, 0 to send (--resend sends them again)\n");
    EXPECT_FALSE(bbs.hasMessage(104));

    // A second job continues the upload file; only its two messages go out.
    job.run("MORE.ZIP", batch::randomBytes(1000, 2));
    const std::string both = job.upload();
    ASSERT_EQ(both.substr(0, first.size()), first);
    run = sender.to(bbs, both);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(batch::inOrder(run.output, {"3 messages already stored at 127.0.0.1, 2 to send",
                                            "4/5 MORE.ZIP 1/2 0 Kb: stored, BID 104_N0BBS",
                                            "5/5 MORE.ZIP 2/2 0 Kb: stored, BID 105_N0BBS",
                                            "2 messages stored; the BBS has the other 3 as well."}))
        << run.output;
    EXPECT_EQ(storedBodies(bbs, 104, 2),
              (std::vector<std::string>{bodies(both)[3], bodies(both)[4]}));
    EXPECT_FALSE(bbs.hasMessage(106));
    EXPECT_EQ(readFile(sender.dir.path / "PAKPOST.OUT"), both) << "the upload file is unchanged";

    // The same message in another upload file counts as sent; --resend sends it again.
    const std::string last = both.substr(both.rfind("SB USERS"));
    run = sender.to(bbs, last);
    EXPECT_EQ(run.output,
              "1 message already stored at 127.0.0.1, 0 to send (--resend sends them again)\n");
    run = sender.run({"--resend", "--port", std::to_string(bbs.port), "127.0.0.1"}, last);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("1/1 MORE.ZIP 2/2 0 Kb: stored, BID 106_N0BBS"), std::string::npos)
        << run.output;
    EXPECT_EQ(bbs.stored(106), bodies(last)[0]);

    // A message that repeats an earlier one of the same file goes once.
    const std::string again = message("SB USERS @ N0BBS < N0CALL", "again", "x\r\n");
    run = sender.to(bbs, again + again);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(batch::inOrder(run.output, {"Note: message 2 repeats message 1 and is left out.",
                                            "1/2 again: stored, BID 107_N0BBS",
                                            "1 message stored; the BBS has the other 1 as well."}))
        << run.output;
    EXPECT_FALSE(bbs.hasMessage(108));
}

} // namespace
