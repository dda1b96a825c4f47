// A throw-away FBB on 127.0.0.1: Debian's xfbbd in a scratch directory, with one user
// N0CALL whose password is "secret", stopped by its PID. And a bare client and listener
// for the cases a real BBS cannot be made to show.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "support/temp_dir.h"

// POSIX leaves this declaration to the program; runDaemon copies the daemon's environment from it.
extern char** environ;

namespace testbbs {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline const char* const daemonPath = "/usr/sbin/xfbbd";

// A free TCP port on 127.0.0.1, as the system hands one out for port 0.
inline int freePort() {
    // Bound but not put to listen, then closed, so that the daemon can bind the same number
    // itself.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    close(fd);
    return ntohs(a.sin_port);
}

// Gives a connected descriptor that the caller has to close, or -1 when nobody listens there.
inline int connectTo(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(std::uint16_t(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
    close(fd);
    return -1;
}

// A line-mode client for the test's own dialogue with the BBS; every wait bounded.
struct Client {
    int fd = -1;
    // What has arrived and has not yet been used up by expect.
    std::string seen;
    explicit Client(int port) : fd(connectTo(port)) {}
    ~Client() {
        if (fd >= 0) close(fd);
    }
    // Reads until `text` has come (true), or the BBS closes or 10 s pass (false).
    bool expect(const std::string& text) {
        // One deadline for the whole wait, not one for each read, so a BBS that trickles out bytes
        // cannot stretch it.
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (seen.find(text) == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd p{fd, POLLIN, 0};
            // The time left is tested first, because poll takes a negative timeout as waiting
            // without end.
            if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) return false;
            char buffer[4096];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) return false;
            seen.append(buffer, std::size_t(n));
        }
        // Everything up to the end of the match goes, so waiting for the same prompt again needs a
        // new one. What came after it stays for the next call.
        seen.erase(0, seen.find(text) + text.size());
        return true;
    }
    // The closing carriage return is the line end here. ASSERT_EQ leaves just this function, so
    // the caller goes on after a failed write.
    void line(const std::string& text) {
        const std::string bytes = text + "\r";
        ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
};

// Making one lays out the folder, starts the daemon and adds the user; the destructor stops the
// daemon. The folder is a member, so it outlives the destructor's body, and the daemon is gone
// before its files are given up.
struct Bbs {
    TempDir dir;
    // Chosen before start() runs, since layOut writes the number into port.sys.
    int port = freePort();
    // Stays -1 until the lasting daemon has been started, which tells the destructor whether there
    // is a process to stop.
    pid_t pid = -1;

    fs::path etc() const { return dir.path / "etc"; }
    fs::path var() const { return dir.path / "var"; }

    // The work is in a void function because googletest's fatal checks cannot be used in a
    // constructor. After a failure there the object still exists, and its destructor stops
    // whatever was started.
    Bbs() { start(); }
    ~Bbs() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        // 100 waits of 20 ms give the daemon about two seconds to end by itself. After that it is
        // killed, and the blocking waitpid collects it so that no zombie stays behind.
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    // A copy would have the same PID, and two destructors would stop one process.
    Bbs(const Bbs&) = delete;
    Bbs& operator=(const Bbs&) = delete;

    // The body the BBS stored for message `number` (the first is 101); empty when none.
    std::string stored(int number) const {
        return hasMessage(number) ? readFile(messagePath(number)) : "";
    }
    bool hasMessage(int number) const { return fs::exists(messagePath(number)); }

  private:
    fs::path messagePath(int number) const {
        char name[32];
        // Message 101 is in mail1/m_000101.mes: the last digit of the number picks one of the ten
        // folders made by layOut.
        std::snprintf(name, sizeof name, "mail%d/m_%06d.mes", number % 10, number);
        return var() / "mail" / name;
    }

    // The order matters: the configuration must be there before the daemon reads it, the run with
    // -i must have ended before the lasting one begins, and the user can be added only once the
    // port answers.
    void start() {
        if (!fs::exists(daemonPath)) {
            FAIL() << daemonPath << " is missing: install Debian's fbb package "
                   << "(apt-get install fbb; .ci/run does it)";
        }
        layOut();
        // Exit status 2 is the one taken as success for this run; -1 would mean that it did not
        // start, was killed by a signal or took too long.
        ASSERT_EQ(runDaemon({"-v", "-i", "-n"}, true), 2) << "xfbbd -i failed; see " << dir.str();
        runDaemon({"-v", "-n"}, false);
        ASSERT_TRUE(waitListening()) << "xfbbd does not listen on port " << port;
        addUser();
    }

    void layOut() {
        // This has to come before the files written below: with these options copy throws on a
        // file that already exists, and the test's own settings are to replace the packaged ones.
        fs::copy("/etc/ax25/fbb", etc(), fs::copy_options::recursive);
        for (int i = 0; i < 10; ++i) {
            fs::create_directories(var() / "mail" / ("mail" + std::to_string(i)));
            fs::create_directories(var() / "binmail" / ("mail" + std::to_string(i)));
        }
        for (const char* d : {"oldmail", "log", "sat", "wp", "docs", "fbbdos/yapp",
                              "fbbdos/readonly", "mail/mail.in"})
            fs::create_directories(var() / d);
        const std::string v = var().string();
        // The paths set here lie in the scratch folder, so that messages and data of this BBS stay
        // apart from those of an installed one.
        writeFile(etc() / "fbb.conf",
                  "version = FBB7.0.11\ncallsign = N0BBS.#TST.DEU.EU\nssid = 0\n"
                  "qraloc = JO40AA\ncity = Testtown\nname = Test\nsysop = N0SYS\n"
                  "config = " +
                      etc().string() + "\ndata = " + v + "\nmessages = " + v +
                      "/mail\ncompressed = " + v + "/binmail\nfbbdos = *,*," + v +
                      "/fbbdos,*,*,*,*,*\nyapp = " + v + "/fbbdos/yapp\ndocs = " + v +
                      "/docs\nimport = " + v +
                      "/mail/mail.in\naskinfo = NO\nwarning = 0\n"
                      "housekeeping = 25\nmask = 128\ntimeout = 10 20\n");
        writeFile(etc() / "port.sys", " 1 1\n 1   9   127.0.0.1   " + std::to_string(port) +
                                          "\n 0 0 0 0 0 0 0 0 00/01 ---- File-fwd.\n"
                                          " 1 4 1 0 250 2 0 10 00/60 TU Telnet\n");
        writeFile(etc() / "reject.sys", "");
        writeFile(etc() / "forward.sys", "");
        writeFile(etc() / "protect.sys", v + "/fbbdos/readonly\n");
        // Loopback is trusted only while the test user is made.
        writeFile(etc() / "passwd.sys", "SYSPASS\n127.0.0.1 +\n");
        // The daemon throws away what it has buffered after each answer, so each of its
        // questions takes a buffer's worth of these.
        std::string yes;
        for (int i = 0; i < 300000; ++i)
            yes += "Y\n";
        writeFile(dir.path / "yes", yes);
    }

    // Runs the daemon; with `wait`, to its end (its exit status, or -1 after 30 s).
    int runDaemon(std::vector<std::string> args, bool wait) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string yes = (dir.path / "yes").string();
        // Two names, because the log is truncated on opening and the second run would wipe out
        // what the first one said.
        const std::string log = (dir.path / (wait ? "init.log" : "run.log")).string();
        posix_spawn_file_actions_addopen(&actions, 0, yes.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // The actions are carried out in the order they were added, so output 2 can follow output
        // 1 into the log only after that has been opened.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addchdir_np(&actions, dir.str().c_str());
        std::vector<std::string> envStore;
        // An FBBCONF of the caller's is left out, so that the one added below is the only one and
        // the daemon cannot pick up another configuration.
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("FBBCONF=", 0) != 0) envStore.push_back(*e);
        envStore.push_back("FBBCONF=" + (etc() / "fbb.conf").string());
        // These pointers lead into the strings of envStore, so that vector must be complete first;
        // a later push_back could move the strings. The same holds for args and argv below.
        std::vector<char*> envp;
        for (auto& e : envStore)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        args.insert(args.begin(), daemonPath);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t child = -1;
        const int rc = posix_spawn(&child, daemonPath, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return -1;
        // The lasting daemon is not waited for; its PID is kept for the destructor.
        if (!wait) {
            pid = child;
            return 0;
        }
        for (int i = 0; i < 1500; ++i) {
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return -1;
    }

    // Tries to connect up to 500 times, 20 ms apart, about ten seconds in all. A connection that
    // succeeds is closed at once, so the daemon sees a visitor who leaves without a word.
    bool waitListening() const {
        for (int i = 0; i < 500; ++i) {
            const int fd = connectTo(port);
            if (fd >= 0) {
                close(fd);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // The first visit makes the user; NP gives it its password. Then loopback is no
    // longer trusted, so every later login must give it.
    void addUser() {
        struct Exchange {
            const char* question;
            const char* answer;
        };
        // The prompt >\r\n is waited for twice, once after the login and once after the password
        // has been set. The old password is answered with an empty line, as the new user has none.
        const Exchange dialogue[] = {{"Callsign : ", "N0CALL"}, {">\r\n", "NP"},
                                     {"old password :", ""},    {"new password :", "secret"},
                                     {"Once more :", "secret"}, {">\r\n", "B"}};
        Client c(port);
        ASSERT_GE(c.fd, 0);
        for (const Exchange& e : dialogue) {
            ASSERT_TRUE(c.expect(e.question)) << c.seen;
            c.line(e.answer);
        }
        // Waiting for the farewell makes sure that the dialogue, which needs loopback to be
        // trusted, is over before passwd.sys is rewritten.
        ASSERT_TRUE(c.expect("Bye")) << c.seen;
        writeFile(etc() / "passwd.sys", "SYSPASS\n");
    }
};

} // namespace testbbs
