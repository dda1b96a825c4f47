// pakpost-send's bounds, against small scripted servers and special files: every wait ends
// at its deadline whatever the BBS sends meanwhile, an acknowledged message stays stored
// whatever follows it, and only a regular file is read, at once and to a limit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <thread>

#include "e2e/batch_support.h"
#include "send_support.h"

namespace {

using namespace sendtest;
using Clock = std::chrono::steady_clock;

// A server that takes one connection and plays `script` on it, on a thread of its own.
struct ScriptServer {
    Listener listener;
    std::function<void(int)> script;
    std::thread thread;

    explicit ScriptServer(std::function<void(int)> play) : script(std::move(play)) {
        thread = std::thread([this] {
            pollfd p{listener.fd, POLLIN, 0};
            if (poll(&p, 1, 20000) <= 0) return;
            const int fd = accept(listener.fd, nullptr, nullptr);
            if (fd < 0) return;
            script(fd);
            close(fd);
        });
    }
    ~ScriptServer() { thread.join(); }
    std::string port() const { return std::to_string(listener.port); }
};

bool say(int fd, std::string_view text) {
    return send(fd, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size());
}

// Reads up to a CR; false when the sender is gone or 20 s pass.
bool readLine(int fd, std::string& line) {
    line.clear();
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        char c;
        if (poll(&p, 1, 20000) <= 0 || read(fd, &c, 1) != 1) return false;
        if (c == '\r') return true;
        line += c;
    }
}

// Sends `chunk` again and again, a pause between, until the sender is gone or 30 s pass.
// Without a pause, eight writers send large chunks at once into a deep queue, faster than
// the sender reads, so that it never finds the connection empty.
void keepSaying(int fd, const std::string& chunk, int pauseMs) {
    std::string bytes = chunk;
    while (pauseMs == 0 && bytes.size() < (1u << 20))
        bytes += chunk;
    const int queue = 16 << 20;
    if (pauseMs == 0) setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &queue, sizeof queue);
    const auto end = Clock::now() + std::chrono::seconds(30);
    auto write = [&] {
        while (Clock::now() < end && say(fd, bytes))
            if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    };
    std::vector<std::thread> more;
    for (int i = 0; pauseMs == 0 && i < 7; ++i)
        more.emplace_back(write);
    write();
    for (std::thread& t : more)
        t.join();
}

const std::string prompt = "(1) FAKE BBS (H for help) >\r\n";

bool logIn(int fd) {
    std::string call;
    return say(fd, "Callsign : ") && readLine(fd, call) && say(fd, prompt);
}

// The dialogue of one message up to the text question; false when it broke off.
bool askForText(int fd) {
    std::string line;
    return readLine(fd, line) && say(fd, "Enter the title for this message to USERS : \r\n") &&
           readLine(fd, line) &&
           say(fd, "Enter the text for this message, end with Ctrl-Z or /EX on a blank line) : "
                   "\r\n");
}

// The same up to the /EX line.
bool takeMessage(int fd) {
    std::string line;
    if (!askForText(fd)) return false;
    while (line != "/EX")
        if (!readLine(fd, line)) return false;
    return true;
}

const std::string twoMessages = message("SB USERS @ N0BBS < N0CALL", "first", "one\r\n") +
                                message("SB USERS @ N0BBS < N0CALL", "second", "two\r\n");

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(EveryWait, EndsWithinItsTimeoutWhateverTheBbsSends) {
    struct Case {
        const char* name;
        std::function<void(int)> script;
        std::string says;
    };
    std::string nopFlood;
    for (int i = 0; i < 2048; ++i)
        nopFlood += "\xFF\xF1";
    const Case cases[] = {
        {"an endless IAC SB",
         [](int fd) { say(fd, "\xFF\xFA\x18"), keepSaying(fd, std::string(4096, 'x'), 0); },
         "pakpost-send: no answer from the BBS within 2 s"},
        {"an IAC NOP flood", [&](int fd) { keepSaying(fd, nopFlood, 0); },
         "pakpost-send: no answer from the BBS within 2 s"},
        {"a byte a second", [](int fd) { keepSaying(fd, ".", 1000); },
         "pakpost-send: no answer from the BBS within 2 s"},
        {"an IAC NOP flood from the text question on",
         [&](int fd) {
             if (logIn(fd) && askForText(fd)) keepSaying(fd, nopFlood, 0);
         },
         "1/2 first: not stored: no answer from the BBS within 2 s"},
    };
    for (const Case& c : cases) {
        ScriptServer bbs(c.script);
        const auto start = Clock::now();
        const ProgramRun run =
            Sender().run({"--timeout", "2", "--port", bbs.port(), "127.0.0.1"}, twoMessages);
        EXPECT_LT(secondsSince(start), 3.0) << c.name;
        EXPECT_EQ(run.exitCode, 3) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << ": " << run.output;
    }
}

// The BBS acknowledges message 1 and then closes, resets the connection or says nothing
// more: message 1 is stored, and in the record; message 2 is not sent.
TEST(AnAcknowledgedMessage, IsStoredWhateverBecomesOfTheConnectionAfterIt) {
    struct Case {
        const char* name;
        std::function<void(int)> after;
        std::string why;
    };
    const Case cases[] = {
        {"close", [](int) {}, "the BBS closed the connection"},
        {"reset",
         [](int fd) {
             std::this_thread::sleep_for(std::chrono::milliseconds(300));
             const linger now{1, 0};
             setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
         },
         "Connection reset by peer"},
        {"silence", [](int) { std::this_thread::sleep_for(std::chrono::seconds(4)); },
         "no answer from the BBS within 2 s"},
    };
    for (const Case& c : cases) {
        ScriptServer bbs([&](int fd) {
            if (logIn(fd) && takeMessage(fd) && say(fd, "Bid: 1_FAKE  Size: 9 bytes\r\n"))
                c.after(fd);
        });
        Sender sender;
        const ProgramRun run =
            sender.run({"--timeout", "2", "--port", bbs.port(), "127.0.0.1"}, twoMessages);
        EXPECT_EQ(run.exitCode, 3) << c.name << ": " << run.output;
        EXPECT_TRUE(batch::inOrder(run.output, {"1/2 first: stored, BID 1_FAKE",
                                                "Stopped before message 2 of 2: " + c.why + ".",
                                                "Stored: 1.", "Not sent: 2."}))
            << c.name;
        EXPECT_NE(sender.record().find(" N0CALL "), std::string::npos) << c.name;
        EXPECT_NE(sender.record().find(" 1 BID 1_FAKE "), std::string::npos)
            << c.name << ": " << sender.record();
    }
}

// A FIFO or a device would block the open or never end; a directory is no file; a file
// over 64 MB is no upload file. Each is refused at once, before any connection.
TEST(OnlyARegularFile, IsReadAndAnythingElseRefusedAtOnce) {
    Sender sender;
    const fs::path fifo = sender.dir.path / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(sender.dir.path / "folder");
    { std::ofstream big(sender.dir.path / "big.out", std::ios::binary); }
    fs::resize_file(sender.dir.path / "big.out", (64u << 20) + 1);
    writeFile(sender.dir.path / "ok.out", message("SB USERS @ N0BBS < N0CALL", "s", "a\r\n"));
    struct Case {
        std::vector<std::string> args;
        std::string upload;
        std::string says;
    };
    const Case cases[] = {
        {{"--password-file", fifo.string()}, "ok.out", "fifo: a FIFO, not a regular file"},
        {{"--password-file", "/dev/zero"}, "ok.out", "/dev/zero: a device, not a regular file"},
        {{}, fifo.string(), "fifo: a FIFO, not a regular file"},
        {{}, "/dev/zero", "/dev/zero: a device, not a regular file"},
        {{}, "folder", "folder: a directory, not a regular file"},
        {{}, "big.out", "big.out: larger than 64 MB"},
    };
    for (const Case& c : cases) {
        Listener listener;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--port", std::to_string(listener.port), "127.0.0.1"});
        const auto start = Clock::now();
        const ProgramRun run = sender.runOn(args, c.upload);
        EXPECT_LT(secondsSince(start), 2.0) << c.says;
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_FALSE(listener.connectedTo()) << c.says;
    }
}

} // namespace
