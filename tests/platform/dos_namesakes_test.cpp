// Entries that share one DOS name, on real temporary directories: a DOS path the layer
// made of what it showed leads back to that very entry, here and in a child's layer.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "dos_host.h"
#include "platform/dos_files.h"
#include "platform/dos_fixture.h"
#include "support/as_nobody.h"

using namespace platform;

namespace {

struct Shown {
    std::string name;
    std::uint16_t namesake;
};

// The entries of the DOS name that a listing of the current directory shows.
std::vector<Shown> shown(const std::string& dosName) {
    std::vector<Shown> out;
    SearchRec rec;
    for (DosError e = findFirst("*.*", attrAnyFile, rec); e == DosError::none; e = findNext(rec))
        if (rec.name == dosName) out.push_back({rec.name, rec.namesake});
    return out;
}

std::string bytesOf(const std::string& dosPath) {
    DosResult<std::uint16_t> h = openFile(dosPath, OpenMode::read);
    if (!h.ok()) return "<" + std::to_string(code(h.error)) + ">";
    char buffer[64];
    DosResult<std::uint32_t> n = readFile(h.value, buffer, sizeof buffer);
    closeFile(h.value);
    return std::string(buffer, n.value);
}

class DosNamesakes : public DosDirTest {};

// Each entry of a listing, once it is chosen, is what its DOS path then opens, whichever
// of the namesakes it is and whatever the others are called.
TEST_F(DosNamesakes, theChosenEntryOfADosNameIsTheOneItsPathLeadsTo) {
    struct Case {
        std::vector<std::string> hostNames;
        std::string dosName;
    };
    const Case cases[] = {
        {{"longname_alpha.bin", "longname_beta.bin"}, "LONGNAME.BIN"},
        {{"file.zip", "FILE.ZIP"}, "FILE.ZIP"}, // the exact name does not win over the choice
        {{"a+b.txt", "a b.txt", "a=b.txt"}, "A_B.TXT"},
        {{"Downloads/f", "downloads2/f", "downloads 3/f"}, "DOWNLOAD"},
    };
    for (const Case& c : cases) {
        for (const std::string& name : c.hostNames)
            make(name, name);
        std::vector<Shown> entries = shown(c.dosName);
        ASSERT_EQ(entries.size(), c.hostNames.size()) << c.dosName;
        std::vector<std::string> reached;
        for (const Shown& e : entries) {
            ASSERT_EQ(e.name, c.dosName);
            ASSERT_EQ(rememberEntry(e.name, e.namesake), DosError::none);
            DosResult<std::string> host = hostPathOf(fullPath(e.name));
            reached.push_back(host.value.substr(tmp.str().size() + 1));
        }
        std::vector<std::string> expected;
        for (const std::string& name : c.hostNames)
            expected.push_back(name.substr(0, name.find('/')));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(reached, expected) << c.dosName;
    }
    // A file is read from the entry chosen.
    ASSERT_EQ(rememberEntry("LONGNAME.BIN", 1), DosError::none);
    EXPECT_EQ(bytesOf("LONGNAME.BIN"), "longname_beta.bin");
    ASSERT_EQ(rememberEntry("LONGNAME.BIN", 0), DosError::none);
    EXPECT_EQ(bytesOf(currentDirectory(0).value + "\\LONGNAME.BIN"), "longname_alpha.bin");
    EXPECT_EQ(rememberEntry("LONGNAME.BIN", 2), DosError::fileNotFound);
}

// A name as the host spells it is no text the layer gave out: it finds its own entry,
// and then becomes the place its DOS path leads to.
TEST_F(DosNamesakes, aHostSpellingFindsItsEntryAndIsRememberedByFullPath) {
    make("Downloads/f", "first");
    make("downloads2/f", "second");
    ASSERT_EQ(rememberEntry("DOWNLOAD", 0), DosError::none);
    EXPECT_EQ(bytesOf("downloads2/f"), "second");
    std::string full = fullPath("downloads2\\f");
    EXPECT_EQ(full, currentDirectory(0).value + "\\DOWNLOAD\\F");
    EXPECT_EQ(bytesOf(full), "second");
}

// Of two shown paths through one DOS name, the one that goes on with the rest of the path
// wins; among paths that agree as far, the newer. So the file chosen in one directory
// and a start directory shown later each lead to their own place, here and in a child.
TEST_F(DosNamesakes, theShownPathThatAgreesLongestWins) {
    make("Start/file.zip", "in Start");
    make("START/file.zip", "in START");
    make("START/only.zip", "only in START");
    ASSERT_EQ(changeDirectory("START"), DosError::none);
    std::string chosen = fullPath("only.zip");
    ASSERT_EQ(changeDirectory(tmp.str() + "/Start"), DosError::none);
    std::string start = currentDirectory(0).value; // shown after the choice: newer
    ASSERT_EQ(chosen.substr(0, start.size()), start) << "one DOS text for both directories";
    ASSERT_EQ(changeDirectory(".."), DosError::none);
    auto check = [&] {
        EXPECT_EQ(bytesOf(chosen), "only in START");
        EXPECT_EQ(bytesOf(start + "\\FILE.ZIP"), "in Start");
        EXPECT_EQ(hostPathOf(start).value, host("Start"));
    };
    check();
    // A child's layer, handed the places.
    std::string places = placesSetting();
    setenv(placesVariable, places.c_str(), 1);
    initDrives();
    unsetenv(placesVariable);
    check();
    ASSERT_EQ(changeDirectory(start), DosError::none);
    EXPECT_EQ(std::filesystem::current_path(), tmp / "Start");
}

// A shown place is taken only where the rest of the path goes on from it: from the empty
// downloads2, DOWNLOAD\NOTES.TXT is the notes in Downloads, also for a child. A name
// that is nowhere yet (a file to create) stays in the shown place.
TEST_F(DosNamesakes, aShownPlaceWhereTheRestOfThePathDoesNotGoOnGivesWayToItsNamesakes) {
    make("x/Downloads/notes.txt", "notes");
    make("x/Downloads/sub/deep.txt", "deep");
    make("x/downloads2/other.txt", "other");
    ASSERT_EQ(changeDirectory("x/downloads2"), DosError::none);
    std::string start = currentDirectory(0).value;
    std::string parent = start.substr(0, start.rfind('\\'));
    auto check = [&] {
        EXPECT_EQ(bytesOf(parent + "\\DOWNLOAD\\NOTES.TXT"), "notes");
        EXPECT_EQ(bytesOf(parent + "\\DOWNLOAD\\SUB\\DEEP.TXT"), "deep");
        EXPECT_EQ(bytesOf(parent + "\\DOWNLOAD\\OTHER.TXT"), "other");
        EXPECT_EQ(hostPathForCreate(parent + "\\DOWNLOAD\\NEW.TXT").value,
                  host("x/downloads2/NEW.TXT"));
    };
    check();
    std::string places = placesSetting();
    setenv(placesVariable, places.c_str(), 1);
    initDrives();
    unsetenv(placesVariable);
    ASSERT_EQ(changeDirectory(start), DosError::none);
    check();
}

// A directory that may be entered but not listed: a name typed as the host spells it
// reaches its file, and the full DOS path made of it leads there too.
TEST_F(DosNamesakes, aNameInADirectoryThatCannotBeListedIsReachedByItsSpelling) {
    make("xonly/visible.txt", "seen");
    chmod(host("xonly").c_str(), 0311);
    bool held = holdsUnprivileged([&] {
        if (keptListing(host("xonly"))) return false; // the premise: no listing
        std::string full = fullPath("xonly/visible.txt");
        return fileKind("xonly/visible.txt") == FileKind::readable && bytesOf(full) == "seen" &&
               hostPathOf(full).value == host("xonly/visible.txt");
    });
    chmod(host("xonly").c_str(), 0755);
    EXPECT_TRUE(held);
}

// A real host file named like the NUL device is that file; where none is, NUL is the device.
TEST_F(DosNamesakes, aHostFileNamedLikeADeviceIsThatFile) {
    make("nul.zip", "zip bytes");
    make("sub/nul", "plain nul");
    EXPECT_EQ(hostPathOf("NUL.ZIP").value, host("nul.zip"));
    EXPECT_EQ(bytesOf("nul.zip"), "zip bytes");
    EXPECT_EQ(bytesOf("SUB\\NUL"), "plain nul");
    EXPECT_EQ(fileKind("NUL.ZIP"), FileKind::readable);
    for (const char* device : {"NUL", "nul.txt", "SUB\\NUL.ZIP", "C:\\NOWHERE\\NUL"}) {
        EXPECT_EQ(hostPathOf(device).value, "/dev/null") << device;
        EXPECT_EQ(fileKind(device), FileKind::special) << device;
    }
}

TEST_F(DosNamesakes, onlyARegularFileThatMayBeReadIsReadable) {
    make("plain.txt");
    makeDir("folder");
    mkfifo(host("pipe").c_str(), 0644);
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string socketPath = host("sock");
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    struct Case {
        std::string path;
        FileKind kind;
    };
    const Case cases[] = {
        {"PLAIN.TXT", FileKind::readable},     {"FOLDER", FileKind::directory},
        {"PIPE", FileKind::special},           {"SOCK", FileKind::special},
        {"C:\\DEV\\NULL", FileKind::special},  {"MISSING.TXT", FileKind::missing},
        {"NOWHERE\\X.TXT", FileKind::missing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileKind(c.path), c.kind) << c.path;
    close(sock);
    make("secret.txt");
    chmod(host("secret.txt").c_str(), 0200);
    EXPECT_TRUE(holdsUnprivileged([] { return fileKind("SECRET.TXT") == FileKind::unreadable; }));
}

// DOS did not use a directory's read-only bit: a directory its owner may not write is
// still a plain directory, so listings of directories keep it and its "..".
TEST_F(DosNamesakes, aDirectoryThatMayNotBeWrittenIsAPlainDirectory) {
    make("fixed/sub/x.txt");
    chmod(host("fixed/sub").c_str(), 0555);
    chmod(host("fixed").c_str(), 0555);
    std::vector<std::string> names;
    SearchRec rec;
    for (DosError e = findFirst("FIXED\\SUB\\*.*", attrDirectory, rec); e == DosError::none;
         e = findNext(rec))
        if (rec.attr == attrDirectory) names.push_back(rec.name);
    for (DosError e = findFirst("*.*", attrDirectory, rec); e == DosError::none; e = findNext(rec))
        if (rec.attr == attrDirectory) names.push_back(rec.name);
    chmod(host("fixed/sub").c_str(), 0755);
    chmod(host("fixed").c_str(), 0755);
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", ".", "..", "FIXED"}));
}

} // namespace
