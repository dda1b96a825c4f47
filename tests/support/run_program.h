// Runs a built program as a user would: in a directory, with an environment and standard
// input of the test's choosing; gives back its exit code and everything it wrote.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <string>
#include <vector>

#include "support/as_nobody.h"
#include "support/reachable_programs.h"

extern char** environ;

struct ProgramRun {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

struct ProgramSpec {
    std::string program;                 // path of the binary
    std::vector<std::string> args;       // after the program name
    std::string directory;               // current directory of the child; empty keeps ours
    std::vector<std::string> env;        // "NAME=value" set on top of ours ("NAME=" empties it)
    std::vector<std::string> unset;      // names removed from ours
    std::string input;                   // standard input
    bool unprivileged = false;           // as the user nobody when the tests run as root
};

// A program started and not yet waited for, in a process group of its own with its
// children, so that a test can kill them all.
struct StartedProgram {
    pid_t pid = -1;
    int out = -1;
};

inline std::string buildPath(const std::string& name) {
    return std::string(PAKPOST_BUILD_DIR) + "/" + name;
}

inline std::vector<std::string> childEnvironment(const ProgramSpec& spec) {
    std::vector<std::string> result;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool drop = false;
        for (auto& u : spec.unset)
            drop = drop || u == name;
        for (auto& s : spec.env)
            drop = drop || s.substr(0, s.find('=')) == name;
        if (!drop) result.push_back(entry);
    }
    for (auto& s : spec.env)
        result.push_back(s);
    return result;
}

// `closed` names standard streams (0, 1, 2) that the program finds closed instead.
inline StartedProgram startProgram(const ProgramSpec& spec, const std::vector<int>& closed = {}) {
    char inTemplate[] = "/tmp/pakpost-in-XXXXXX";
    char outTemplate[] = "/tmp/pakpost-out-XXXXXX";
    int in = mkstemp(inTemplate);
    int out = mkstemp(outTemplate);
    unlink(inTemplate);
    unlink(outTemplate);
    if (write(in, spec.input.data(), spec.input.size()) < 0) return {};
    lseek(in, 0, SEEK_SET);

    // A program of the build runs as nobody from where nobody can reach it.
    std::string program = spec.program;
    const std::string build = std::string(PAKPOST_BUILD_DIR) + "/";
    if (spec.unprivileged && program.starts_with(build) && !reachableBuildDir().empty())
        program = reachableBuildDir() + "/" + program.substr(build.size());
    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), spec.args.begin(), spec.args.end());
    std::vector<char*> argv;
    for (auto& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore = childEnvironment(spec);
    std::vector<char*> envp;
    for (auto& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, out, 2);
    for (int fd : closed)
        posix_spawn_file_actions_addclose(&actions, fd);
    if (!spec.directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, spec.directory.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    StartedProgram started;
    if (spec.unprivileged) {
        // posix_spawn cannot change the user: the same steps by hand.
        started.pid = fork();
        if (started.pid == 0) {
            dup2(in, 0);
            dup2(out, 1);
            dup2(out, 2);
            setpgid(0, 0);
            for (int fd : closed)
                close(fd);
            if (!spec.directory.empty() && chdir(spec.directory.c_str()) != 0) _exit(126);
            if (!becomeUnprivileged()) _exit(126);
            execve(program.c_str(), argv.data(), envp.data());
            _exit(127);
        }
    } else if (posix_spawn(&started.pid, spec.program.c_str(), &actions, &attributes, argv.data(),
                           envp.data()) != 0) {
        started.pid = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(in);
    started.out = out;
    return started;
}

// Waits at most `seconds` for the program to end, and takes its status when it did. A
// pidfd wakes the wait the moment it ends, so that the benchmarks time it to the
// microsecond; without one the end is looked for every millisecond.
inline pid_t awaitProgram(pid_t pid, int seconds, int& status) {
    int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        pollfd end{pidfd, POLLIN, 0};
        int ready = 0;
        while ((ready = poll(&end, 1, seconds * 1000)) < 0 && errno == EINTR) {
        }
        close(pidfd);
        return ready > 0 ? waitpid(pid, &status, 0) : 0;
    }
    pid_t done = 0;
    for (long waited = 0; (done = waitpid(pid, &status, WNOHANG)) == 0 && waited < seconds * 1000L;
         ++waited)
        usleep(1000);
    return done;
}

// Waits for the program, for at most `seconds`: one still running then is killed with
// its group, and its exit code is -1.
inline ProgramRun finishProgram(StartedProgram& started, int seconds = 600) {
    ProgramRun run;
    if (started.pid > 0) {
        int status = 0;
        pid_t done = awaitProgram(started.pid, seconds, status);
        if (done == started.pid) {
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        } else {
            kill(-started.pid, SIGKILL);
            waitpid(started.pid, &status, 0);
        }
    }
    lseek(started.out, 0, SEEK_SET);
    char buffer[65536];
    for (ssize_t n; (n = read(started.out, buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, std::size_t(n));
    close(started.out);
    started = {};
    return run;
}

inline ProgramRun runProgram(const ProgramSpec& spec) {
    StartedProgram started = startProgram(spec);
    return finishProgram(started);
}
