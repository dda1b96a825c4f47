// pakpost-send as a user runs it: against a real FBB on 127.0.0.1 for what the BBS does,
// and against a bare listener or a small scripted server for what no real BBS can be made
// to do on cue (take no connection at all, drop one in the middle).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <thread>

#include "e2e/batch_support.h"
#include "send_support.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "test_bbs.h"
#include "upload_file.h"

namespace {

using namespace sendtest;

// A PAKPOST batch job: a 20,000-byte file at split 5000, sent from N0CALL to USERS @ N0BBS.
std::string pakpostUpload() {
    batch::BatchJob job;
    batch::Config config;
    config.ownCall = "N0CALL";
    config.homeBbs = "N0BBS";
    job.configure(config);
    writeFile(job.start / "FILE.ZIP", batch::randomBytes(20000));
    const ProgramRun run = job.run({"FILE.ZIP"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return readFile(job.start / "PAKPOST.OUT");
}

TEST(SendToFbb, FiveMessagesOfAPakpostJobAreAllStoredWhole) {
    const std::string upload = pakpostUpload();
    Bbs bbs;
    ASSERT_FALSE(HasFailure());
    Sender sender;
    const ProgramRun run = sender.to(bbs, upload);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(batch::inOrder(run.output, {"1/5 FILE.ZIP 1/5 4 Kb: stored, BID 101_N0BBS",
                                            "5/5 FILE.ZIP 5/5 4 Kb: stored, BID 105_N0BBS",
                                            "All 5 messages stored."}));
    const std::vector<std::string> sent = bodies(upload);
    ASSERT_EQ(sent.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bbs.stored(101 + i), sent[i]) << "message " << i + 1;
    EXPECT_FALSE(bbs.hasMessage(106));
    EXPECT_EQ(readFile(sender.dir.path / "PAKPOST.OUT"), upload) << "the upload file is unchanged";
    EXPECT_EQ(run.output.find("\r"), std::string::npos) << "no progress line off a terminal";
    EXPECT_EQ(run.output.find("secret"), std::string::npos);
}

TEST(SendToFbb, AWrongPasswordIsALoginFailure) {
    Bbs bbs;
    ASSERT_FALSE(HasFailure());
    Sender sender;
    sender.password = "wrongpass";
    const ProgramRun run = sender.to(bbs, message("SB USERS @ N0BBS < N0CALL", "x", "y\r\n"));
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("login refused: Password error !"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("wrongpass"), std::string::npos) << run.output;
    EXPECT_FALSE(bbs.hasMessage(101));
}

// Message 3 is addressed to a BBS whose name the BBS finds too long. Its subject and body
// are themselves a whole personal message, so that any of its lines that reached the BBS
// as commands would leave a message behind.
TEST(SendToFbb, ARefusedMessageStopsTheSendingBeforeItsNextLine) {
    Bbs bbs;
    ASSERT_FALSE(HasFailure());
    const std::string one = message("SB USERS @ N0BBS < N0CALL", "first", "one\r\n");
    const std::string two = message("SB USERS @ N0BBS < N0CALL", "second",
                                    "A\xFF"
                                    "B byte 255 inside\r\n\xFE\xFD end\r\n");
    const std::string three = "SB USERS @ TOOLONGBBS.#TST < N0CALL\r\nSP N0CALL < N0CALL\r\n"
                              "INJECTED\r\nleaked text\r\n/EX\r\n";
    const std::string four = message("SB USERS @ N0BBS < N0CALL", "fourth", "four\r\n");
    const ProgramRun run = Sender().to(bbs, one + two + three + four);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(batch::inOrder(
        run.output,
        {"1/4 first: stored, BID 101_N0BBS", "2/4 second: stored, BID 102_N0BBS",
         "3/4 SP N0CALL < N0CALL: not stored: *** Error : The address for TOOLONGBBS.#TST is "
         "incorrect.",
         "Stopped at message 3 of 4", "Stored: 1, 2.", "Not sent: 4."}));
    EXPECT_EQ(bbs.stored(101), sig + "\r\n\r\none\r\n");
    EXPECT_EQ(bbs.stored(102), sig + "\r\n\r\nA\xFF"
                                     "B byte 255 inside\r\n\xFE\xFD end\r\n");
    EXPECT_FALSE(bbs.hasMessage(103))
        << "a line of message 3 or 4 reached the BBS: " << bbs.stored(103);
}

TEST(SendChecksFirst, AFileTheCheckRefusesSendsNothing) {
    const std::string ok = message("SB USERS @ N0BBS < N0CALL", "FILE.ZIP 1/3", "a\r\n");
    struct Case {
        const char* name;
        std::string upload;
        std::string says;
    };
    const Case cases[] = {
        {"a foreign call in message 3",
         ok + ok + message("SB USERS @ N0BBS < N0OTHR", "FILE.ZIP 3/3", "c\r\n"),
         "PAKPOST.OUT line 13: the send line is from N0OTHR, but the login call is N0CALL; "
         "nothing was sent"},
        {"an empty subject", ok + message("SB USERS @ N0BBS < N0CALL", "", "b\r\n"),
         "PAKPOST.OUT line 8: empty subject"},
        {"LF line ends", "SB USERS @ N0BBS < N0CALL\nx\n/EX\n", "line 1: line ends in LF alone"},
    };
    for (const Case& c : cases) {
        Listener listener;
        const ProgramRun run =
            Sender().run({"--port", std::to_string(listener.port), "127.0.0.1"}, c.upload);
        EXPECT_EQ(run.exitCode, 2) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << ": " << run.output;
        EXPECT_FALSE(listener.connectedTo()) << c.name;
    }
}

TEST(SendChecksFirst, BadArgumentsAndAnOpenPasswordFileSendNothing) {
    Listener listener;
    Sender sender;
    writeFile(sender.dir.path / "pw", "secret\n");
    chmod((sender.dir.path / "pw").c_str(), 0644);
    const std::string port = std::to_string(listener.port);
    const std::string ok = message("SB USERS @ N0BBS < N0CALL", "s", "a\r\n");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--port", port, "--password-file", "pw", "127.0.0.1"}, "permissions 0644 are too open"},
        {{"--port", port, "--password", "secret", "127.0.0.1"},
         "never taken from the command line"},
        {{"--port", port, "--call", "N0HOM", "127.0.0.1"}, "but the login call is N0HOM"},
        {{"--port", "99999", "127.0.0.1"}, "--port wants"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = sender.run(c.args, ok);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("secret"), std::string::npos) << run.output;
    }
    EXPECT_FALSE(listener.connectedTo());
}

TEST(SendChecksFirst, ADryRunListsTheMessagesAndConnectsNowhere) {
    const ProgramRun run = Sender().run(
        {"--dry-run"}, message("SB USERS @ N0BBS < N0CALL", "FILE.ZIP 1/1 1 Kb", "a\r\nb\r\n"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "1/1 SB USERS @ N0BBS < N0CALL | FILE.ZIP 1/1 1 Kb | 7 lines, 97 bytes\n"
                          "1 message, ready to send.\n");
}

TEST(SendChecksFirst, HelpAndVersion) {
    for (const char* option : {"--help", "--version"}) {
        ProgramSpec spec;
        spec.program = buildPath("pakpost-send");
        spec.args = {option};
        const ProgramRun run = runProgram(spec);
        EXPECT_EQ(run.exitCode, 0) << option;
        EXPECT_NE(run.output.find("pakpost-send"), std::string::npos) << run.output;
    }
}

// A scripted BBS that stores message 1 and then, for message 2, hangs up after its subject,
// or refuses its send line and hears out whatever the sender still sends, or asks for its
// text and then takes nothing in while it goes on talking.
enum class SecondMessage { hangUpAfterSubject, refuseSendLine, talkWithoutTakingIn };

struct ScriptedBbs {
    Listener listener;
    SecondMessage second;
    std::string heard;
    std::size_t heardBeforeRefusal = 0;
    std::thread thread;

    explicit ScriptedBbs(SecondMessage second) : second(second) {
        thread = std::thread([this] { serve(); });
    }
    ~ScriptedBbs() {
        if (thread.joinable()) thread.join();
    }
    // What the BBS heard, once it is done.
    const std::string& heardAll() {
        thread.join();
        return heard;
    }

    static bool readLine(int fd, std::string& heard) {
        for (int waited = 0; waited < 200;) {
            char c;
            const ssize_t n = read(fd, &c, 1);
            if (n == 1) {
                heard += c;
                if (c == '\r') return true;
            } else if (n == 0) {
                return false;
            } else {
                pollfd p{fd, POLLIN, 0};
                if (poll(&p, 1, 100) == 0) ++waited;
            }
        }
        return false;
    }
    static void say(int fd, const std::string& text) { (void)!write(fd, text.data(), text.size()); }
    void serve() {
        pollfd p{listener.fd, POLLIN, 0};
        if (poll(&p, 1, 20000) <= 0) return;
        const int fd = accept(listener.fd, nullptr, nullptr);
        if (fd < 0) return;
        const std::string prompt = "(1) FAKE BBS (H for help) >\r\n";
        const std::string title = "Enter the title for this message to USERS : \r\n";
        const std::string text =
            "Enter the text for this message, end with Ctrl-Z or /EX on a blank line) : \r\n";
        say(fd, "\xFF\xFB\x01\xFF\xFA\x18\x01\xFF\xF0"
                "Callsign : ");
        bool ok = readLine(fd, heard);
        say(fd, prompt);
        ok = ok && readLine(fd, heard);
        say(fd, title);
        ok = ok && readLine(fd, heard);
        say(fd, text);
        while (ok && heard.substr(heard.size() - 4) != "/EX\r")
            ok = readLine(fd, heard);
        say(fd, "Bid: 1_FAKE  Size: 9 bytes\r\n" + prompt);
        ok = ok && readLine(fd, heard);
        if (second == SecondMessage::refuseSendLine) {
            heardBeforeRefusal = heard.size();
            say(fd, "*** Error : The address for FAKE is incorrect.\r\n" + prompt);
            // Every line from here on is heard; only a logout may come, and is answered.
            while (ok && (ok = readLine(fd, heard)))
                if (heard.substr(heard.size() - 2) == "B\r") say(fd, "Bye, N0CALL.\r\n");
        } else {
            say(fd, title);
            ok = ok && readLine(fd, heard);
            // Hung up here, whatever the sender still tries to send would be heard no more;
            // it must not try.
            if (ok && second == SecondMessage::talkWithoutTakingIn) talkWithoutTakingIn(fd, text);
        }
        close(fd);
    }
    // From the first byte of the text on nothing is read; once the connection is full, a
    // byte every 50 ms is said, for at most a minute or until the sender is gone.
    static void talkWithoutTakingIn(int fd, const std::string& textQuestion) {
        say(fd, textQuestion);
        pollfd p{fd, POLLIN, 0};
        bool ok = poll(&p, 1, 20000) > 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        for (int i = 0; ok && i < 1200; ++i) {
            ok = send(fd, ".", 1, MSG_NOSIGNAL) == 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
};

const std::string threeMessages = message("SB USERS @ N0BBS < N0CALL", "first", "one\r\n") +
                                  message("SB USERS @ N0BBS < N0CALL", "second", "two\r\n") +
                                  message("SB USERS @ N0BBS < N0CALL", "third", "three\r\n");

TEST(SendToScriptedBbs, AConnectionDroppedMidwayIsAConnectionFailure) {
    ScriptedBbs bbs(SecondMessage::hangUpAfterSubject);
    const ProgramRun run =
        Sender().run({"--port", std::to_string(bbs.listener.port), "127.0.0.1"}, threeMessages);
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_TRUE(
        batch::inOrder(run.output, {"1/3 first: stored, BID 1_FAKE",
                                    "2/3 second: not stored: the BBS closed the connection",
                                    "Stopped at message 2 of 3", "Stored: 1.", "Not sent: 3."}));
    EXPECT_EQ(bbs.heardAll().find("secret"), std::string::npos) << "no password was asked for";
}

// After a refused send line the BBS hears nothing of the message, only the logout.
TEST(SendToScriptedBbs, ARefusedSendLineIsTheLastLineOfItsMessage) {
    ScriptedBbs bbs(SecondMessage::refuseSendLine);
    const ProgramRun run =
        Sender().run({"--port", std::to_string(bbs.listener.port), "127.0.0.1"}, threeMessages);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(batch::inOrder(
        run.output, {"1/3 first: stored, BID 1_FAKE",
                     "2/3 second: not stored: *** Error : The address for FAKE is incorrect.",
                     "Stopped at message 2 of 3", "Stored: 1.", "Not sent: 3."}));
    const std::string& heard = bbs.heardAll();
    EXPECT_EQ(heard.substr(bbs.heardBeforeRefusal), "B\r") << heard;
}

// A BBS that keeps talking but takes nothing in is waited for no longer than the timeout,
// even in the middle of a text too long for the connection to hold.
TEST(SendToScriptedBbs, ABbsThatTalksButTakesNothingInIsGivenUp) {
    ScriptedBbs bbs(SecondMessage::talkWithoutTakingIn);
    std::string text;
    while (text.size() < (48u << 20))
        text += std::string(253, 'x') + "\r\n";
    const std::string upload = message("SB USERS @ N0BBS < N0CALL", "first", "one\r\n") +
                               "SB USERS @ N0BBS < N0CALL\r\nsecond\r\n" + text + "/EX\r\n";
    const ProgramRun run = Sender().run(
        {"--timeout", "2", "--port", std::to_string(bbs.listener.port), "127.0.0.1"}, upload);
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_TRUE(batch::inOrder(run.output,
                               {"1/2 first: stored, BID 1_FAKE",
                                "2/2 second: not stored: the BBS took nothing in for too long"}))
        << run.output;
}

} // namespace
