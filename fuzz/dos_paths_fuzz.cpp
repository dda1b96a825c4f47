// Path resolution on the real file system: fullPath, hostPathOf and hostPathForCreate on
// any text, from a small tree made in a scratch directory that is the current directory
// of drive C:. Only looks; nothing is created, changed or removed but the tree itself.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/dosfs/dos_files.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

std::string treeHost; // host path of the scratch directory
std::string treeDos;  // its DOS path, as fullPath shows it

void makeFile(const fs::path& path, bool program = false) {
    std::ofstream(path) << "73\r\n";
    if (program) fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

// Names that DOS could not tell apart, and a host file named like the NUL device, live in
// clash/ only: there a DOS name may lead to another entry than the one it was made of, so
// no round trip is asked of them.
void makeTree(const fs::path& root) {
    fs::create_directories(root / "Packet");
    makeFile(root / "Packet" / "7plus", true);
    makeFile(root / "Packet" / "dipole.txt");
    makeFile(root / "Packet" / "PAKPOST.CFG");
    makeFile(root / "Packet" / "dipole.p01");
    makeFile(root / "Packet" / "DIPOLE.P02");
    fs::create_directories(root / "sub dir" / "deep");
    makeFile(root / "sub dir" / "deep" / "file.text");
    makeFile(root / "sub dir" / "longer.name.tar.gz");
    makeFile(root / "antenna_design_v1.zip");
    makeFile(root / "antenna_design_v2.zip");
    makeFile(root / "a\\b.txt");
    makeFile(root / ".hidden");
    makeFile(root / "caf\xC3\xA9.txt");
    fs::create_directories(root / "clash" / "PACKET");
    fs::create_directories(root / "clash" / "packet");
    makeFile(root / "clash" / "README.TXT");
    makeFile(root / "clash" / "readme.txt");
    makeFile(root / "clash" / "ANTENNA_.ZIP");
    makeFile(root / "clash" / "antenna_design.zip");
    makeFile(root / "clash" / "nul");
}

bool exists(const std::string& hostPath) {
    struct stat st {};
    return hostPath == "/dev/null" || lstat(hostPath.c_str(), &st) == 0;
}

bool inTree(std::string_view hostPath) {
    return hostPath.substr(0, treeHost.size()) == treeHost &&
           hostPath.find("/clash") == std::string_view::npos;
}

// A drive letter, ":\", then components that are not empty, "." or "..", no '/'.
void checkFullPathShape(std::string_view input, const std::string& full) {
    fuzz::check(full.size() >= 3 && full[0] >= 'A' && full[0] <= 'Z' && full[1] == ':' &&
                    full[2] == '\\',
                "fullPath starts with a drive letter and :\\", input, full);
    fuzz::check(full.find('/') == std::string::npos, "fullPath has '\\' separators only", input,
                full);
    fuzz::check(full.find('\0') == std::string::npos, "fullPath has no NUL", input, full);
    if (full.size() == 3) return;
    fuzz::check(full.back() != '\\', "fullPath ends in a separator only at a root", input, full);
    std::size_t start = 3;
    while (start <= full.size()) {
        std::size_t end = full.find('\\', start);
        if (end == std::string::npos) end = full.size();
        std::string_view part = std::string_view(full).substr(start, end - start);
        fuzz::check(!part.empty() && part != "." && part != "..",
                    "fullPath has no empty, \".\" or \"..\" component", input, full);
        for (char c : part)
            fuzz::check(!(c >= 'a' && c <= 'z'), "fullPath is in capitals", input, full);
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::enterScratchDirectory(argc, argv);
    const fs::path& root = fuzz::scratchDirectory();
    makeTree(root);
    treeHost = root.string();
    treeDos = fullPath(".");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const std::string full = fullPath(input);
    checkFullPathShape(input, full);

    DosResult<std::string> host = hostPathOf(input);
    if (host.ok()) {
        fuzz::check(exists(host.value), "hostPathOf finds an existing entry", input, host.value);
        if (inTree(host.value)) {
            DosResult<std::string> back = hostPathOf(full);
            fuzz::check(back.ok() && back.value == host.value,
                        "the full path leads back to the same entry", input,
                        full + " -> " + back.value + " instead of " + host.value);
            fuzz::check(fullPath(full) == full, "fullPath is idempotent", input, full);
        }
    } else {
        fuzz::check(host.error == DosError::fileNotFound || host.error == DosError::pathNotFound ||
                        host.error == DosError::accessDenied,
                    "hostPathOf fails with a file, path or access error", input,
                    std::to_string(code(host.error)));
    }

    DosResult<std::string> create = hostPathForCreate(input);
    if (create.ok())
        fuzz::check(!create.value.empty() && create.value[0] == '/',
                    "hostPathForCreate gives an absolute host path", input, create.value);
    // A program reached by its .EXE name is the one exception: a new file keeps the name given.
    bool programAlias =
        host.ok() && host.value.size() >= 6 && host.value.substr(host.value.size() - 6) == "/7plus";
    if (host.ok() && create.ok() && inTree(host.value) && !programAlias)
        fuzz::check(create.value == host.value,
                    "an existing entry is created where hostPathOf finds it", input, create.value);

    // The scratch tree stays the current directory: resolving never changes it.
    DosResult<std::string> here = currentDirectory();
    fuzz::check(here.ok() && here.value == treeDos, "resolving leaves the current directory", input,
                here.value);
    return 0;
}
