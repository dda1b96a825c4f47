// Where our own command processor lives, and whether a DOS program path names it. It
// lies beside the program in a build tree and in ../libexec/pakpost once installed; the
// drive table shows that directory as a drive of its own, so that the COMSPEC the layer
// supplies stays a few characters long however deep the program is installed.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/internal/dos_host.h"

namespace platform {
namespace {

bool holdsCommandProcessor(const std::string& dir) {
    struct stat st;
    std::string file = dir + "/" + PAKPOST_COMMAND_NAME;
    return stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(file.c_str(), X_OK) == 0;
}

std::string canonical(const std::string& dir) {
    char buffer[PATH_MAX];
    return realpath(dir.c_str(), buffer) ? std::string(buffer) : dir;
}

// The host file of our command processor, for the running program.
std::string ownCommandProcessorFile() {
    return commandProcessorHome(runningProgramDirectory()) + "/" + PAKPOST_COMMAND_NAME;
}

} // namespace

std::string runningProgramFile() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
}

std::string runningProgramDirectory() {
    std::string path = runningProgramFile();
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string commandProcessorHome(const std::string& programDir) {
    const std::string places[] = {programDir, programDir + "/../libexec/pakpost"};
    for (const std::string& dir : places)
        if (holdsCommandProcessor(dir)) return canonical(dir);
    return programDir;
}

std::string defaultCommandProcessor() {
    char letter = commandProcessorDrive();
    if (letter != 0) return std::string{letter, ':', '\\'} + PAKPOST_COMMAND_NAME;
    return dosPathOfHost(ownCommandProcessorFile());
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

bool isOwnCommandProcessor(std::string_view programPath) {
    DosResult<std::string> named = programFile(programPath);
    if (!named.ok()) return false;
    std::string ours = ownCommandProcessorFile();
    struct stat a, b;
    return stat(named.value.c_str(), &a) == 0 && stat(ours.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace platform
