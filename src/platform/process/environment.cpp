// The environment and the parameters of the program, as MS-DOS handed them over.
#include "platform/process/environment.h"

#include "platform/ascii.h"
#include "platform/dosfs/dos_files.h"
#include "platform/process/internal/process_state.h"

namespace platform {
namespace {

EnvironmentState& state() { return processState().environment; }

} // namespace

void initEnvironment(int argc, char** argv, char** envp) {
    EnvironmentState& s = state();
    s = EnvironmentState{};
    for (char** e = envp; e && *e; ++e)
        s.entries.emplace_back(*e);
    for (int i = 0; i < argc; ++i)
        s.params.emplace_back(argv[i] ? argv[i] : "");
    bool hasComspec = false;
    for (const auto& entry : s.entries)
        hasComspec = hasComspec || entryNamed(entry, "COMSPEC");
    // MS-DOS always had one; a COMSPEC set to nothing is the user's choice and stays.
    if (!hasComspec) s.entries.push_back("COMSPEC=" + defaultCommandProcessor());
}

bool entryNamed(std::string_view entry, std::string_view upperName) {
    std::size_t eq = entry.find('=');
    if (eq == std::string_view::npos || eq != upperName.size()) return false;
    for (std::size_t i = 0; i < eq; ++i)
        if (asciiUpper(entry[i]) != upperName[i]) return false;
    return true;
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
    if (index == 0 && !runningProgramFile().empty()) return dosPathOfHost(runningProgramFile());
    return params[std::size_t(index)];
}

} // namespace platform
