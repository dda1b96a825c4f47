// A real terminal for end-to-end tests: a tmux server of the test's own, one window of
// 80 x 25 (or fewer rows and columns) running a shell script, keys sent with send-keys and the
// screen read back with capture-pane.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

inline bool tmuxAvailable() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

inline std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

struct TmuxTerminal {
    std::string socket;
    std::filesystem::path statusDir;

    // Runs `command` (a shell command line) in `directory`; when it ends, its exit code
    // and the terminal's settings are written beside it, and the window stays open.
    TmuxTerminal(const std::string& directory, const std::string& command,
                 const std::filesystem::path& scratch, const std::string& term = "xterm-256color",
                 int rows = 25, int columns = 80) {
        static int counter = 0;
        socket = "pakpost-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        statusDir = scratch;
        std::filesystem::create_directories(scratch);
        std::filesystem::path script = scratch / "run.sh";
        std::ofstream(script) << "cd " << shellQuote(directory) << " || exit 1\n"
                              << command << "\n"
                              << "echo $? > " << shellQuote((scratch / "exit.txt").string()) << "\n"
                              << "stty -a > " << shellQuote((scratch / "stty.txt").string()) << "\n"
                              << "exec sleep 600\n";
        std::system(("tmux -L " + socket + " -f /dev/null new-session -d -x " +
                     std::to_string(columns) + " -y " + std::to_string(rows) + " -e TERM=" + term +
                     " 'bash --noprofile --norc " + script.string() + "'")
                        .c_str());
        std::system(("tmux -L " + socket + " set-option -g status off >/dev/null 2>&1").c_str());
    }
    ~TmuxTerminal() { std::system(("tmux -L " + socket + " kill-server >/dev/null 2>&1").c_str()); }
    TmuxTerminal(const TmuxTerminal&) = delete;
    TmuxTerminal& operator=(const TmuxTerminal&) = delete;

    // Keys in tmux's send-keys names ("Enter", "Escape", "C-End") or literal text (-l).
    void keys(const std::string& names) {
        std::system(("tmux -L " + socket + " send-keys " + names).c_str());
    }
    void type(const std::string& text) {
        std::system(("tmux -L " + socket + " send-keys -l " + shellQuote(text)).c_str());
    }
    // From now on, every byte the program writes to the terminal is appended to the file.
    void recordOutput(const std::filesystem::path& file) {
        std::system(("tmux -L " + socket + " pipe-pane -o " +
                     shellQuote("cat >> " + shellQuote(file.string())))
                        .c_str());
    }
    std::string screen() { return commandOutput("tmux -L " + socket + " capture-pane -p"); }
    std::string screenWithColours() {
        return commandOutput("tmux -L " + socket + " capture-pane -p -e");
    }
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        std::string s = screen(), line;
        for (char c : s) {
            if (c == '\n') {
                out.push_back(line);
                line.clear();
            } else
                line += c;
        }
        while (out.size() < 25)
            out.push_back("");
        return out;
    }
    std::string cursor() { return display("#{cursor_x},#{cursor_y}"); }
    // A tmux format of the pane, such as "#{mouse_any_flag}" (1 while mouse reporting is on).
    std::string display(const std::string& format) {
        return commandOutput("tmux -L " + socket + " display -p " + shellQuote(format));
    }

    // Waits until the screen shows the text; false after the timeout.
    bool waitFor(const std::string& text, int seconds = 10) {
        for (int i = 0; i < seconds * 20; ++i) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // The program's exit code once it has ended, or -1 after the timeout.
    int waitForExit(int seconds = 20) {
        std::filesystem::path p = statusDir / "exit.txt";
        for (int i = 0; i < seconds * 20; ++i) {
            std::ifstream in(p);
            int code = -1;
            if (in >> code) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return code;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    std::string sttyAfterExit() { return readFile(statusDir / "stty.txt"); }
};
