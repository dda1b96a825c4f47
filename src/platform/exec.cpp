// EXEC: a child program run from a DOS program path and command tail, with the
// terminal and the signals handed back to the system while it runs. Never a shell:
// the tail is split into arguments here, and the program is started directly.
#include "platform/exec.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/environment.h"
#include "platform/internal/child_wait.h"
#include "platform/internal/dos_host.h"
#include "platform/internal/terminal.h"
#include "platform/video.h"

namespace platform {
namespace {

struct VectorState {
    int given = 0; // nesting depth of giveVectorsBack
    sigset_t mask;
};

VectorState vectors;
ChildReturn lastReturn;

// argv or envp: the texts, then a null pointer.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The program's environment, with the places the layer has shown (the current
// directory among them): the child is handed DOS paths that must lead where they led
// here. CMDLINE holds the whole command line, as later DOS command processors set it,
// for a child that can take more than the tail holds.
std::vector<std::string> childEnvironment(std::string_view commandLine) {
    const std::string prefix = std::string(placesVariable) + '=';
    std::vector<std::string> entries;
    for (const std::string& entry : environmentEntries())
        if (entry.rfind(prefix, 0) != 0 && !entryNamed(entry, commandLineVariable))
            entries.push_back(entry);
    std::string places = placesSetting();
    if (!places.empty()) entries.push_back(prefix + places);
    entries.push_back(std::string(commandLineVariable) + '=' + std::string(commandLine));
    return entries;
}

} // namespace

// As a DOS program's start-up code split its command tail: at blanks and tabs, with
// no quoting of any kind.
std::vector<std::string> splitCommandTail(std::string_view tail) {
    std::vector<std::string> words;
    std::string word;
    for (char c : tail) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// The host file that a DOS program path names, or the DOS error that EXEC gives.
DosResult<std::string> programFile(std::string_view programPath) {
    if (programPath.empty()) return {{}, DosError::fileNotFound};
    DosResult<std::string> host = hostPathOf(programPath);
    if (!host.ok()) {
        if (host.error == DosError::accessDenied) return host;
        return {{}, DosError::fileNotFound};
    }
    struct stat st;
    if (stat(host.value.c_str(), &st) != 0) return {{}, DosError::fileNotFound};
    if (!S_ISREG(st.st_mode) || access(host.value.c_str(), X_OK) != 0)
        return {{}, DosError::accessDenied};
    return host;
}

std::uint16_t execProgram(std::string_view programPath, std::string_view commandTail) {
    return execProgram(programPath, commandTail, commandTail);
}

std::uint16_t execProgram(std::string_view programPath, std::string_view commandTail,
                          std::string_view commandLine) {
    lastReturn = {};
    DosResult<std::string> program = programFile(programPath);
    if (!program.ok()) return code(program.error);
    std::vector<std::string> args{program.value};
    for (auto& word : splitCommandTail(commandTail))
        args.push_back(word);

    // The child starts in the current directory of the DOS view.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    DosResult<std::string> dir = currentDirectory();
    DosResult<std::string> hostDir =
        dir.ok() ? hostPathOf(dir.value) : DosResult<std::string>{{}, dir.error};
    if (hostDir.ok()) posix_spawn_file_actions_addchdir_np(&actions, hostDir.value.c_str());
    std::vector<std::string> environment = childEnvironment(commandLine);

    // Every signal at its default and none blocked, whatever the program did with them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    // A process group of its own, so that a stop from outside ends it with all it started.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                              POSIX_SPAWN_SETPGROUP);

    giveVectorsBack();
    const bool atTerminal = ownsTerminalForeground();
    pid_t pid = 0;
    int error = posix_spawn(&pid, program.value.c_str(), &actions, &attributes,
                            pointersTo(args).data(), pointersTo(environment).data());
    std::uint16_t status = 0;
    if (error == 0) {
        // What the terminal sends (Ctrl-C, Ctrl-Z) goes to the child, as to a shell's job.
        if (atTerminal) giveForegroundTo(pid);
        const ChildEnding ending = waitForChild(pid, atTerminal);
        if (atTerminal) takeForegroundBack();
        forgetKeptListings();
        const int wstatus = ending.status;
        lastReturn = WIFEXITED(wstatus) ? ChildReturn{ChildEnd::normal, WEXITSTATUS(wstatus)}
                                        : ChildReturn{ChildEnd::interrupted, WTERMSIG(wstatus)};
        // Ended from outside, the child was cut off, however it ended.
        if (ending.stoppedFromOutside) lastReturn = {ChildEnd::interrupted, SIGTERM};
    } else {
        status = code(execErrorFromErrno(error));
    }
    takeVectorsAgain();
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

// A child cut off by a signal gets the code a shell gives it.
int childExitCode() {
    return lastReturn.end == ChildEnd::normal ? lastReturn.code : 128 + lastReturn.code;
}

ChildReturn childReturn() { return lastReturn; }

// While the vectors are given back, Ctrl-C and Ctrl-\ belong to the child, as they
// did under DOS: held back, and passed on to a child that runs. A TERM or HUP while a
// child runs ends it, and the child counts as cut off; otherwise it waits until the
// vectors are taken again, when the memory image is whole, and is handled then.
void giveVectorsBack() {
    if (vectors.given++ > 0) return;
    refreshScreen();
    releaseTerminal();
    sigset_t held;
    childSignals(held);
    sigprocmask(SIG_BLOCK, &held, &vectors.mask);
}

// A pending signal is dropped when its disposition becomes SIG_IGN.
void dropPending(int signal) {
    struct sigaction ignore = {}, before = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(signal, &ignore, &before);
    sigaction(signal, &before, nullptr);
}

// A Ctrl-C that no child took was the child's all the same; what else was held back
// comes once the terminal is set up again.
void takeVectorsAgain() {
    if (vectors.given == 0 || --vectors.given > 0) return;
    dropPending(SIGINT);
    dropPending(SIGQUIT);
    reclaimTerminal();
    sigprocmask(SIG_SETMASK, &vectors.mask, nullptr);
}

} // namespace platform
