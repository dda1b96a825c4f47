// Checks that need an unprivileged user. When the tests run as root, permissions do not
// hold for them, so such a check runs in a child process that has become the user
// nobody; otherwise it runs in a child as the user the tests run as.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

inline constexpr uid_t nobodyId = 65534;

inline bool runningAsRoot() { return geteuid() == 0; }

// Drops to nobody when root; false when that fails.
inline bool becomeUnprivileged() {
    if (!runningAsRoot()) return true;
    return setgroups(0, nullptr) == 0 && setgid(nobodyId) == 0 && setuid(nobodyId) == 0;
}

// Runs the check in a forked child without privileges; true when it held there.
inline bool holdsUnprivileged(const std::function<bool()>& check) {
    pid_t pid = fork();
    if (pid == 0) _exit(becomeUnprivileged() && check() ? 0 : 1);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
