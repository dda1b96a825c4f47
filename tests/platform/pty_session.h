// A program run on a real pseudo-terminal: what it draws is read from the master side,
// typed bytes are written to it, and the slave side stays open so that its modes can be
// read after the program ended.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

struct PtySession {
    pid_t pid = -1;
    int master = -1;
    int slave = -1;
    std::string output;

    PtySession(const std::string& program, std::vector<std::string> args, std::vector<std::string> env = {},
               const std::string& directory = "") {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        pid = forkpty(&master, nullptr, nullptr, &size);
        if (pid == 0) {
            rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            // A terminal emulator names itself; an entry "NAME" without "=" unsets NAME.
            setenv("TERM", "xterm-256color", 1);
            for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
            if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        if (pid > 0) slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    }
    ~PtySession() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
    }
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Reads what the program wrote until `text` shows up or the time is over.
    bool waitFor(const std::string& text, int ms = 5000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (output.find(text) == std::string::npos) {
            int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
            if (left <= 0 || !readSome(left)) return output.find(text) != std::string::npos;
        }
        return true;
    }
    bool readSome(int ms) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return false;
        char buffer[4096];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) return false;
        output.append(buffer, std::size_t(n));
        return true;
    }
    void type(const std::string& bytes) { (void)!::write(master, bytes.data(), bytes.size()); }

    // Waits for the end of the program and reads what it wrote last; its wait status.
    int finish(int ms = 5000) {
        int status = -1;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            readSome(20);
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                while (readSome(50)) {
                }
                return status;
            }
        }
        return -1;
    }

    termios modes() const {
        termios t{};
        tcgetattr(slave, &t);
        return t;
    }
};
