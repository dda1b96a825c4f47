// pakpost-command: the command processor that PAKPOST runs its encoder through, as
// COMMAND.COM /C did on DOS. It takes one command line, finds the program through
// the DOS view of the file system, turns DOS paths among the arguments into host
// paths, sends standard output where a redirection says, and runs the program
// directly: never through a shell, so no character of a file name can change what runs.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "platform/dosfs/dos_files.h"
#include "platform/process/environment.h"
#include "platform/process/exec.h"

namespace {

enum : int { notFound = 2, accessDenied = 5, badFormat = 11, syntaxError = 1 };

int fail(int code, const char* text) {
    std::fprintf(stderr, "%s\n", text);
    return code;
}

// The program by its DOS path; a bare name is also looked for along the host's PATH,
// as COMMAND.COM looked along its own.
DosResult<std::string> findProgram(const std::string& name) {
    DosResult<std::string> found = platform::programFile(name);
    bool bare = !platform::containsSeparator(name) && name.find(':') == std::string::npos;
    if (found.ok() || !bare) return found;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (std::size_t at = 0; at <= dirs.size();) {
        std::size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(at, end - at);
        if (!candidate.empty()) {
            candidate += '/';
            candidate += name;
            DosResult<std::string> there = platform::programFile(candidate);
            if (there.ok()) return there;
        }
        at = end + 1;
    }
    return found;
}

bool redirectOutput(const CommandLine& line) {
    if (line.output.empty()) return true;
    std::string target = "/dev/null";
    if (!namesNulDevice(line.output)) {
        DosResult<std::string> host = platform::hostPathForCreate(line.output);
        if (!host.ok()) return false;
        target = host.value;
    }
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (line.append ? O_APPEND : O_TRUNC);
    int fd = open(target.c_str(), flags, 0666);
    if (fd < 0) return false;
    bool ok = dup2(fd, STDOUT_FILENO) >= 0;
    close(fd);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> given(argv + 1, argv + argc);
    std::optional<std::string> command =
        afterSwitch(wholeCommandTail(given, std::getenv(platform::commandLineVariable)));
    if (!command) return fail(syntaxError, "usage: pakpost-command /C command line");
    platform::initDrives();
    platform::initEnvironment(argc, argv, environ);

    CommandLine line = parseCommandLine(*command);
    if (!line.valid) return fail(syntaxError, "Syntax error");
    if (line.words.empty()) return 0;
    DosResult<std::string> program = findProgram(line.words[0]);
    if (!program.ok()) {
        bool denied = program.error == DosError::accessDenied;
        return fail(denied ? accessDenied : notFound,
                    denied ? "Access denied" : "Bad command or file name");
    }
    if (!redirectOutput(line)) return fail(syntaxError, "File creation error");

    std::vector<std::string> args{program.value};
    for (std::size_t i = 1; i < line.words.size(); ++i)
        args.push_back(hostArgument(line.words[i]));
    std::vector<char*> argvOut;
    argvOut.reserve(args.size() + 1);
    for (auto& a : args)
        argvOut.push_back(a.data());
    argvOut.push_back(nullptr);
    execv(program.value.c_str(), argvOut.data());
    int error = errno;
    return fail(error == ENOENT    ? notFound
                : error == ENOEXEC ? badFormat
                                   : accessDenied,
                "Cannot run the program");
}
