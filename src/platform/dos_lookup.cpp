// Finding the host entry that a DOS name means, one directory at a time. A full host
// path always reaches its file, and so does every name a directory search reported.
#include <sys/stat.h>

#include <algorithm>

#include "platform/dos_files.h"
#include "platform/internal/dos_host.h"

namespace platform {
namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

// Whether the entry of that name in hostDir is one the lookup may take.
bool accepts(const std::string& hostDir, std::string_view hostName, Want want,
             const DirListing* listing = nullptr) {
    // What a kept listing of the directory already tells needs no look at the entry.
    switch (keptKindOf(listing, hostName)) {
    case KeptKind::absent: return false;
    case KeptKind::file:
        if (want != Want::program) return want == Want::any;
        break;
    case KeptKind::directory: return want != Want::program;
    case KeptKind::unknown: break;
    }
    struct stat st {};
    if (stat(joinHost(hostDir, hostName).c_str(), &st) != 0) return false;
    switch (want) {
    case Want::any: return true;
    case Want::directory: return S_ISDIR(st.st_mode);
    case Want::program:
        return S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0 &&
               hostName.find('.') == std::string_view::npos;
    }
    return false;
}

bool hasProgramExtension(std::string_view dosName) {
    if (dosName.size() < 4) return false;
    std::string_view ext = dosName.substr(dosName.size() - 4);
    return ext == ".EXE" || ext == ".COM" || ext == ".BAT";
}

} // namespace

std::string joinHost(const std::string& dir, std::string_view name) {
    if (!dir.empty() && dir.back() == '/') return dir + std::string(name);
    return dir + '/' + std::string(name);
}

bool inDosForm(std::string_view name) { return !name.empty() && dosNameOf(name) == name; }

std::optional<std::string> findHostEntry(const HostDir& dir, std::string_view name, Want want,
                                         std::span<const std::string> following) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos)
        return std::nullopt;
    const std::string& hostDir = dir.hostPath;
    const DirListing* listing = listingKeptFor(hostDir);
    const std::string dosName = dosNameOf(name);
    // A text the layer gave out leads back to the entry it was made from, even past an
    // entry that has the name exactly; this needs no listing of the directory.
    if (dosName == name)
        for (const std::string& entry : rememberedNext(dir.drive, dir.parts, name, following))
            if (accepts(hostDir, entry, want, listing)) return entry;
    if (accepts(hostDir, name, want, listing)) return std::string(name);
    if (!listing) listing = keptListing(hostDir);
    if (!listing) return std::nullopt;
    // Every entry the rules below can take has the name's DOS name; they come in byte
    // order, so the first acceptable entry of a rule is its winner.
    std::optional<std::string> byDosName;
    for (std::uint32_t at : namesakePositions(*listing, dosName)) {
        const std::string& entry = listing->names[at];
        if (sameIgnoringCase(entry, name)) {
            if (accepts(hostDir, entry, want, listing)) return entry;
        } else if (!byDosName && accepts(hostDir, entry, want, listing)) {
            byDosName = entry;
        }
    }
    return byDosName;
}

std::vector<std::string> otherHostEntries(const HostDir& dir, std::string_view name, Want want,
                                          std::string_view taken,
                                          std::span<const std::string> following) {
    std::vector<std::string> others;
    if (!inDosForm(name)) return others;
    const std::string& hostDir = dir.hostPath;
    auto offer = [&](const std::string& entry) {
        if (entry != taken && std::find(others.begin(), others.end(), entry) == others.end() &&
            accepts(hostDir, entry, want, listingKeptFor(hostDir)))
            others.push_back(entry);
    };
    for (const std::string& entry : rememberedNext(dir.drive, dir.parts, name, following))
        offer(entry);
    if (const DirListing* listing = keptListing(hostDir)) {
        std::vector<std::string> namesakes;
        for (std::uint32_t at : namesakePositions(*listing, name))
            namesakes.push_back(listing->names[at]);
        for (const std::string& entry : namesakes)
            offer(entry);
    }
    return others;
}

std::optional<std::string> findHostEntryOrProgram(const HostDir& dir, std::string_view name,
                                                  bool* aliased,
                                                  std::span<const std::string> following) {
    if (aliased) *aliased = false;
    std::optional<std::string> found = findHostEntry(dir, name, Want::any, following);
    std::string dosName = dosNameOf(name);
    if (found || !hasProgramExtension(dosName)) return found;
    // A DOS program name finds the encoder or tool installed without an extension.
    found =
        findHostEntry(dir, std::string_view(dosName).substr(0, dosName.size() - 4), Want::program);
    if (found && aliased) *aliased = true;
    return found;
}

DosDevice deviceOf(std::string_view path) {
    path = path.substr(0, path.find('\0'));
    std::string_view name = path.substr(std::size_t(lastSeparator(path)));
    if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
    // As on DOS, a device answers to its name whatever extension follows it: NUL.TXT is NUL.
    name = name.substr(0, name.find('.'));
    if (sameIgnoringCase(name, "NUL")) return DosDevice::nul;
    if (sameIgnoringCase(name, "EMMXXXX0")) return DosDevice::ems;
    return DosDevice::none;
}

} // namespace platform
