// The environment and the parameters of the program, as MS-DOS handed them over.
#include "platform/environment.h"

#include <unistd.h>

#include <climits>

#include "platform/dos_files.h"
#include "platform/internal/dos_host.h"

namespace platform {
namespace {

struct EnvironmentState {
    std::vector<std::string> entries;
    std::vector<std::string> params;   // argv as the shell passed it
};

EnvironmentState& state() {
    static EnvironmentState s;
    return s;
}

bool nameIs(const std::string& entry, std::string_view name) {
    std::size_t eq = entry.find('=');
    if (eq == std::string::npos || eq != name.size()) return false;
    for (std::size_t i = 0; i < eq; ++i)
        if (asciiUpper(entry[i]) != name[i]) return false;
    return true;
}

// The running program's own file, as a host path.
std::string programFile() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
}

std::string programDirectory() {
    std::string path = programFile();
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

void initEnvironment(int argc, char** argv, char** envp) {
    EnvironmentState& s = state();
    s = EnvironmentState{};
    for (char** e = envp; e && *e; ++e) s.entries.emplace_back(*e);
    for (int i = 0; i < argc; ++i) s.params.emplace_back(argv[i] ? argv[i] : "");
    bool hasComspec = false;
    for (const auto& entry : s.entries) hasComspec = hasComspec || nameIs(entry, "COMSPEC");
    // MS-DOS always had one; a COMSPEC set to nothing is the user's choice and stays.
    if (!hasComspec) s.entries.push_back("COMSPEC=" + defaultCommandProcessor());
}

const std::vector<std::string>& environmentEntries() { return state().entries; }

int paramCount() {
    int n = int(state().params.size()) - 1;
    return n < 0 ? 0 : n;
}

std::string paramStr(int index) {
    const auto& params = state().params;
    if (index < 0 || std::size_t(index) >= params.size()) return {};
    // DOS gave the full path of the program itself.
    if (index == 0 && !programFile().empty()) return dosPathOfHost(programFile());
    return params[std::size_t(index)];
}

// Our helper programs (the command processor, the encoder) are beside the program in a
// build, and in ../libexec/pakpost from it once installed.
std::string helperDirectory() {
    std::string own = programDirectory();
    if (access((own + "/" + PAKPOST_COMMAND_NAME).c_str(), X_OK) == 0) return own;
    std::size_t slash = own.rfind('/');
    return (slash == std::string::npos ? std::string() : own.substr(0, slash)) +
           "/libexec/pakpost";
}

std::string defaultCommandProcessor() {
    return dosPathOfHost(helperDirectory() + "/" + PAKPOST_COMMAND_NAME);
}

} // namespace platform
