// The whole 7PLUS round trip through a real FBB on 127.0.0.1: a PAKPOST job sent with
// pakpost-send, read back with R as a terminal program's capture shows it, extracted and
// decoded by the bundled 7plus; and with lines lost on the way, the error report, the
// correction file made from the original, and the file whole again.
#include <gtest/gtest.h>

#include <poll.h>

#include "e2e/batch_support.h"
#include "send/test_bbs.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testbbs::Bbs;

constexpr std::size_t lineBytes = 62;
// FBB's prompt ends what it says to a command.
const std::string prompt = "(H for help) >\r\n";

// 20,000 bytes at split 5000: five parts of 68 lines. The 62 bytes of the file's line 70
// (part 2, code line 2) encode to a code line that begins with "/EX": sent as it is, the BBS
// would end the message there and take the rest for commands.
std::string sourceWithCommandLikeLine() {
    std::string bytes = batch::randomBytes(20000, 73);
    const unsigned char head[] = {0x00, 0x4D, 0x1E, 0x2A};
    for (std::size_t i = 0; i < sizeof head; ++i)
        bytes[70 * lineBytes + i] = static_cast<char>(head[i]);
    return bytes;
}

ProgramRun runProgramIn(const fs::path& dir, const std::string& program,
                        std::vector<std::string> args, std::vector<std::string> env = {}) {
    ProgramSpec spec;
    spec.program = program;
    spec.args = std::move(args);
    spec.directory = dir.string();
    spec.env = std::move(env);
    spec.env.push_back("TZ=UTC");
    return runProgram(spec);
}

ProgramRun sevenPlus(const fs::path& dir, std::vector<std::string> args) {
    return runProgramIn(dir, buildPath("7plus"), std::move(args));
}

// Everything the BBS says until its prompt comes after the given command, as a capture.
struct Reader {
    testbbs::Client client;
    std::string capture;

    explicit Reader(int port) : client(port) {}

    bool login() {
        return step("Callsign : ", "N0CALL") && step("assword", "secret") && step(prompt, "");
    }

    bool step(const std::string& question, const std::string& answer) {
        if (!readUntil(question)) return false;
        if (!answer.empty()) send(answer);
        return true;
    }

    void send(const std::string& line) {
        client.line(line);
        capture += line + "\r\n";
    }

    bool readUntil(const std::string& text) {
        const auto deadline = testbbs::Clock::now() + std::chrono::seconds(20);
        std::size_t from = capture.size();
        while (capture.find(text, from) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - testbbs::Clock::now());
            pollfd p{client.fd, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) return false;
            char buffer[4096];
            const ssize_t n = read(client.fd, buffer, sizeof buffer);
            if (n <= 0) return false;
            capture.append(buffer, std::size_t(n));
        }
        return true;
    }
};

struct RoundTrip {
    batch::BatchJob job;
    std::string source = sourceWithCommandLikeLine();
    std::string upload;
    std::string capture;

    void sendAndReadBack() {
        batch::Config config;
        config.ownCall = "N0CALL";
        config.homeBbs = "N0BBS";
        job.configure(config);
        writeFile(job.start / "FILE.ZIP", source);
        const ProgramRun run = job.run({"FILE.ZIP"});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        upload = readFile(job.start / "PAKPOST.OUT");

        Bbs bbs;
        ASSERT_FALSE(testing::Test::HasFailure());
        const ProgramRun sent = runProgramIn(
            job.start, buildPath("pakpost-send"),
            {"--timeout", "20", "--port", std::to_string(bbs.port), "127.0.0.1", "PAKPOST.OUT"},
            // Its record of what the BBS took stays with the job, not in the user's home.
            {"PAKPOST_BBS_PASSWORD=secret", "XDG_STATE_HOME=" + job.root.str(),
             "PAKPOST_SEND_RECORD="});
        ASSERT_EQ(sent.exitCode, 0) << sent.output;

        Reader reader(bbs.port);
        ASSERT_GE(reader.client.fd, 0);
        ASSERT_TRUE(reader.login()) << reader.capture;
        for (int number = 101; number <= 105; ++number) {
            reader.send("R " + std::to_string(number));
            ASSERT_TRUE(reader.readUntil(prompt)) << reader.capture;
        }
        reader.send("B");
        capture = reader.capture;
    }
};

TEST(BbsRoundTrip, APakpostJobReadBackFromFbbDecodesToTheSameBytes) {
    RoundTrip trip;
    trip.sendAndReadBack();
    ASSERT_FALSE(testing::Test::HasFailure());
    EXPECT_NE(trip.upload.find("\r\n /EX"), std::string::npos) << "no command-like code line";
    EXPECT_NE(trip.capture.find("\r\n /EX"), std::string::npos) << "the BBS kept it as it was";

    TempDir receiver;
    writeFile(receiver / "capture.txt", trip.capture);
    const ProgramRun extracted = sevenPlus(receiver.path, {"capture.txt", "-x"});
    ASSERT_EQ(extracted.exitCode, 0) << extracted.output;
    const ProgramRun decoded = sevenPlus(receiver.path, {"file"});
    ASSERT_EQ(decoded.exitCode, 0) << decoded.output << extracted.output;
    EXPECT_TRUE(readFile(receiver / "FILE.ZIP") == trip.source) << "the decoded file differs";
}

// Lines deleted from the capture: the decoder writes the error report, the sender makes the
// correction file from the original, and applying it makes the file whole.
TEST(BbsRoundTrip, LinesLostFromTheCaptureComeBackThroughACorrection) {
    RoundTrip trip;
    trip.sendAndReadBack();
    ASSERT_FALSE(testing::Test::HasFailure());
    std::string capture = trip.capture;
    for (int cut = 0; cut < 3; ++cut) {
        // A code line of every other part: the 10th line after a start line.
        std::size_t at = capture.find(" go_7+. 00" + std::to_string(1 + 2 * cut));
        ASSERT_NE(at, std::string::npos);
        for (int line = 0; line < 10; ++line)
            at = capture.find("\r\n", at) + 2;
        capture.erase(at, capture.find("\r\n", at) + 2 - at);
    }
    TempDir receiver, sender;
    writeFile(receiver / "capture.txt", capture);
    ASSERT_EQ(sevenPlus(receiver.path, {"capture.txt", "-x"}).exitCode, 0);
    const ProgramRun decoded = sevenPlus(receiver.path, {"file"});
    ASSERT_EQ(decoded.exitCode, 11) << decoded.output;

    // The sender's original, with its time: a correction of another time is refused.
    fs::copy_file(trip.job.start / "FILE.ZIP", sender / "FILE.ZIP");
    fs::last_write_time(sender / "FILE.ZIP", fs::last_write_time(trip.job.start / "FILE.ZIP"));
    const ProgramRun made = sevenPlus(sender.path, {(receiver / "file.err").string()});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    fs::copy_file(sender / "file.cor", receiver / "file.cor");
    const ProgramRun applied = sevenPlus(receiver.path, {"file.cor"});
    ASSERT_EQ(applied.exitCode, 0) << applied.output;
    EXPECT_TRUE(readFile(receiver / "FILE.ZIP") == trip.source) << "the decoded file differs";
}

} // namespace
