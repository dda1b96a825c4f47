// Files a running program keeps to itself: made exclusively and never through a link,
// held under a lock that other processes see and that ends with the process, a leftover
// of a dead process replaced, a held file never touched.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/dos_fixture.h"
#include "platform/dosfs/own_files.h"
#include "support/lock_probe.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

using OwnFiles = DosDirTest;

// Another process that holds an flock on the file until it is told to go.
struct Holder {
    // Above 0 only once the child has reported that it holds the lock, so a test asserts on it
    // before relying on the holder.
    pid_t pid = -1;
    int go[2] = {-1, -1};
    // Returns only after the child has answered through the ready pipe, so the lock is already in
    // place when the test goes on. The file must exist beforehand: the child opens it without
    // O_CREAT.
    explicit Holder(const std::string& path) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(go) != 0) return;
        pid = fork();
        if (pid == 0) {
            // Opened after the fork, so the lock hangs on an open file description that the test
            // process does not share.
            int fd = open(path.c_str(), O_RDONLY);
            char ok = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            if (write(ready[1], &ok, 1) != 1) _exit(1);
            char c;
            // Blocks with the lock held until the destructor writes its byte. Leaving by _exit
            // skips the exit handlers and stdio buffers copied from the test process.
            if (read(go[0], &c, 1) < 0) _exit(1);
            _exit(0);
        }
        char ok = 'n';
        if (read(ready[0], &ok, 1) != 1 || ok != 'y') pid = -1;
        close(ready[0]);
        close(ready[1]);
    }
    ~Holder() {
        // The byte has to go out before the wait below, or the child would stay in its read and
        // the wait would never end.
        if (go[1] >= 0 && write(go[1], "x", 1) < 0) {
        }
        // The guard matters because waitpid with -1 would wait for any child at all. Once it
        // returns, the child's descriptor is closed and its lock is gone.
        if (pid > 0) waitpid(pid, nullptr, 0);
        close(go[0]);
        close(go[1]);
    }
};

// lstat looks at a link itself and not at its target. A failed lookup gives 0.
ino_t inodeOf(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The result carries the file type bits as well, so callers mask it with 0777 to compare
// permissions.
mode_t modeOf(const fs::path& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

} // namespace

TEST_F(OwnFiles, aNewFileIsTheOwnersAloneHiddenSystemAndHeld) {
    DosResult<std::uint16_t> h = createOwnFile("12345678.SWP", attrHidden | attrSystem);
    ASSERT_TRUE(h.ok());
    const std::string path = host("12345678.SWP");
    EXPECT_EQ(modeOf(path) & 0777, 0600u);
    EXPECT_EQ(fs::file_size(path), 0u);
    // The attribute bits are checked only where the temporary directory keeps user extended
    // attributes.
    if (tmpKeepsUserXattrs(path)) {
        DosResult<std::uint8_t> attr = getAttributes("12345678.SWP");
        EXPECT_EQ(attr.value & (attrHidden | attrSystem), attrHidden | attrSystem);
    }
    EXPECT_FALSE(lockableByAnotherProcess(path));
    // Closing a duplicate, as the swap-out does to commit the file, keeps the lock.
    DosResult<std::uint16_t> dup = duplicateHandle(h.value);
    // An flock belongs to the open file description, which duplicated descriptors share, so it
    // lasts until the last of them is closed. An fcntl record lock would go with the first close.
    ASSERT_TRUE(dup.ok());
    EXPECT_EQ(closeFile(dup.value), DosError::none);
    EXPECT_FALSE(lockableByAnotherProcess(path));
    // The holding process itself is refused a second time, and the refusal must leave the first
    // handle usable for the removal below.
    EXPECT_EQ(createOwnFile("12345678.SWP", 0).error, DosError::lockViolation);
    EXPECT_EQ(removeOwnFile(h.value), DosError::none);
    EXPECT_FALSE(fs::exists(path));
}

// Whatever stands at the name: a leftover is replaced, anything else stays as it was.
TEST_F(OwnFiles, whatIsAlreadyAtTheNameDecides) {
    using Plant = std::function<void(const fs::path& dir)>;
    // The plant puts something at the name in a fresh directory, and error is what createOwnFile
    // must then answer; DosError::none means that it was replaced.
    struct Case {
        const char* what;
        Plant plant;
        DosError error;
    };
    const Case cases[] = {
        {"a leftover of a dead job",
         [](const fs::path& d) { writeFile(d / "12345678.SWP", "old"); }, DosError::none},
        {"a leftover in lower case",
         [](const fs::path& d) { writeFile(d / "12345678.swp", "old"); }, DosError::none},
        {"a link to a file of the user",
         [](const fs::path& d) { fs::create_symlink(d / "target.txt", d / "12345678.SWP"); },
         DosError::fileExists},
        {"a link in lower case",
         [](const fs::path& d) { fs::create_symlink(d / "target.txt", d / "12345678.swp"); },
         DosError::fileExists},
        {"a dangling link",
         [](const fs::path& d) { fs::create_symlink(d / "nothing.txt", d / "12345678.SWP"); },
         DosError::fileExists},
        {"a FIFO", [](const fs::path& d) { mkfifo((d / "12345678.SWP").c_str(), 0600); },
         DosError::fileExists},
        {"a directory", [](const fs::path& d) { fs::create_directory(d / "12345678.SWP"); },
         DosError::fileExists},
    };
    int number = 0;
    for (const Case& c : cases) {
        // Each case has a directory of its own, so nothing planted earlier is in the way: the
        // first is case1 on the host and CASE1\12345678.SWP to DOS.
        const fs::path dir = makeDir("case" + std::to_string(++number));
        const std::string name = "CASE" + std::to_string(number) + "\\12345678.SWP";
        // Written before the plant so that the links lead to a real file; a create that followed
        // one would empty or change this text.
        writeFile(dir / "target.txt", "the user's own text");
        c.plant(dir);
        DosResult<std::uint16_t> h = createOwnFile(name, attrHidden | attrSystem);
        EXPECT_EQ(h.error, c.error) << c.what;
        EXPECT_EQ(readFile(dir / "target.txt"), "the user's own text") << c.what;
        // Opening the dangling link with O_CREAT would bring its target into being.
        EXPECT_FALSE(fs::exists(dir / "nothing.txt")) << c.what;
        // The refused cases end here, as they have no handle to remove.
        if (!h.ok()) continue;
        EXPECT_EQ(fs::file_size(dir / "12345678.SWP"), 0u) << c.what;
        EXPECT_EQ(modeOf(dir / "12345678.SWP") & 0777, 0600u) << c.what;
        EXPECT_FALSE(fs::exists(dir / "12345678.swp")) << c.what;
        EXPECT_EQ(removeOwnFile(h.value), DosError::none);
        EXPECT_EQ(namesIn(dir), std::vector<std::string>{"target.txt"}) << c.what;
    }
}

TEST_F(OwnFiles, aFileThatARunningProcessHoldsIsNeverTouched) {
    make("12345678.SWP", "the running job's image");
    // The inode number shows a file that was deleted and made again under the same name, which
    // equal contents alone would not.
    const ino_t before = inodeOf(host("12345678.SWP"));
    Holder holder(host("12345678.SWP"));
    ASSERT_GT(holder.pid, 0);
    EXPECT_EQ(createOwnFile("12345678.SWP", attrHidden | attrSystem).error,
              DosError::lockViolation);
    EXPECT_EQ(lockOwnFile("12345678.SWP").error, DosError::lockViolation);
    EXPECT_EQ(readFile(tmp / "12345678.SWP"), "the running job's image");
    EXPECT_EQ(inodeOf(host("12345678.SWP")), before);
}

// The kernel drops the lock of a killed process: what it leaves is a leftover.
TEST_F(OwnFiles, theFileOfAKilledProcessIsALeftover) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
        // Made in the child after the fork, so the parent has no descriptor that could keep the
        // lock alive after the kill.
        DosResult<std::uint16_t> h = createOwnFile("12345678.SWP", attrHidden | attrSystem);
        char ok = h.ok() && writeFile(h.value, "image", 5).value == 5 ? 'y' : 'n';
        if (write(ready[1], &ok, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char ok = 'n';
    // Waits for the child's report, so the file is locked and holds its five bytes before the
    // kill.
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    EXPECT_FALSE(lockableByAnotherProcess(host("12345678.SWP")));
    kill(pid, SIGKILL);
    // Without this wait the child might still be dying with its lock in place, and the create
    // below could meet a lockViolation.
    waitpid(pid, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(readFile(tmp / "12345678.SWP"), "image");
    DosResult<std::uint16_t> h = createOwnFile("12345678.SWP", attrHidden | attrSystem);
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(fs::file_size(host("12345678.SWP")), 0u);
    EXPECT_EQ(removeOwnFile(h.value), DosError::none);
}

TEST_F(OwnFiles, aLockFileIsTakenOnceAndGoneWhenGivenUp) {
    DosResult<std::uint16_t> h = lockOwnFile("PAKPOST.LCK");
    ASSERT_TRUE(h.ok());
    const std::string path = host("PAKPOST.LCK");
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_FALSE(lockableByAnotherProcess(path));
    EXPECT_EQ(lockOwnFile("PAKPOST.LCK").error, DosError::lockViolation);
    EXPECT_EQ(removeOwnFile(h.value), DosError::none);
    EXPECT_FALSE(fs::exists(path));

    // One left by a dead job is taken as it is.
    make("PAKPOST.LCK", "");
    h = lockOwnFile("PAKPOST.LCK");
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(removeOwnFile(h.value), DosError::none);
}

TEST_F(OwnFiles, aLockFileIsNeverMadeThroughALink) {
    make("target.txt", "the user's own text");
    fs::create_symlink(host("target.txt"), host("PAKPOST.LCK"));
    fs::create_symlink(host("nothing.txt"), host("OTHER.LCK"));
    EXPECT_EQ(lockOwnFile("PAKPOST.LCK").error, DosError::fileExists);
    EXPECT_EQ(lockOwnFile("OTHER.LCK").error, DosError::fileExists);
    EXPECT_FALSE(fs::exists(tmp / "nothing.txt"));
    EXPECT_EQ(readFile(tmp / "target.txt"), "the user's own text");
    // A blocking open of a FIFO for one direction waits for the other end, so this call must also
    // come back at once with the error.
    mkfifo(host("FIFO.LCK").c_str(), 0600);
    EXPECT_EQ(lockOwnFile("FIFO.LCK").error, DosError::fileExists);
}

// At the end a name that has come to mean another file keeps that file.
TEST_F(OwnFiles, removingLeavesANameThatNowMeansAnotherFile) {
    DosResult<std::uint16_t> h = createOwnFile("12345678.SWP", attrHidden | attrSystem);
    ASSERT_TRUE(h.ok());
    // The handle still refers to the renamed file, while the old name now gets a different inode.
    // Removal by name alone would delete the newcomer.
    fs::rename(host("12345678.SWP"), host("moved.swp"));
    make("12345678.SWP", "someone else's");
    EXPECT_EQ(removeOwnFile(h.value), DosError::none);
    EXPECT_EQ(readFile(tmp / "12345678.SWP"), "someone else's");
}

// The removal goes to the place where the file was made, though the name it was made by
// now leads elsewhere (another directory is current, where another file has that name).
TEST_F(OwnFiles, removingTakesThePlaceWhereTheFileWasMade) {
    DosResult<std::uint16_t> h = createOwnFile("12345678.SWP", attrHidden | attrSystem);
    ASSERT_TRUE(h.ok());
    make("sub/12345678.SWP", "someone else's");
    // From here the relative name 12345678.SWP resolves to the file in sub, so the removal cannot
    // simply look the name up again.
    ASSERT_EQ(changeDirectory("SUB"), DosError::none);
    EXPECT_EQ(removeOwnFile(h.value), DosError::none);
    EXPECT_FALSE(fs::exists(tmp / "12345678.SWP"));
    EXPECT_EQ(readFile(tmp / "sub" / "12345678.SWP"), "someone else's");
}
