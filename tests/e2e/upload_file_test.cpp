// The upload file holds the work of many jobs: two jobs that share it, a file that does
// not end with a whole message, names and kinds of file that may not be it, links, and
// a file past 4 GiB.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "batch_support.h"

namespace {

using namespace batch;

// The text without blanks and line ends: an error line with a long path wraps on the
// screen, and the row that ends at a blank loses it.
std::string squeezed(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n') out += c;
    return out;
}

// What a job that stopped before its encoder ran leaves: the work directory empty.
void expectStoppedBeforeTheEncoder(const BatchJob& job, const ProgramRun& run,
                                   const std::string& error) {
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(squeezed(run.output).find(squeezed(report(error))), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Reserving"), std::string::npos) << run.output;
    EXPECT_EQ(namesIn(job.work), std::vector<std::string>{}) << "nothing encoded";
}

// A second job with a work directory of its own, writing to the first job's upload file.
struct SecondJob {
    BatchJob job;
    explicit SecondJob(const fs::path& upload) {
        Config config;
        config.outputFile = upload.string();
        job.configure(config);
        writeFile(job.start / "OTHER.ZIP", randomBytes(20000, 7));
    }
    ProgramRun run() const { return job.run({"OTHER.ZIP"}); }
};

TEST(UploadFile, ASecondJobOnTheSameUploadFileStopsAtOnceAndChangesNothing) {
    for (bool existing : {false, true}) {
        BatchJob first;
        const fs::path upload = first.start / "PAKPOST.OUT";
        if (existing) writeFile(upload, earlierMessage);
        StartedProgram running = startWithWaitingEncoder(first, "FIRST.ZIP", 1);
        ASSERT_TRUE(waitUntilExists(first.root.path / "started"));
        const std::string before = readFile(upload);

        SecondJob second(upload);
        ProgramRun refused = second.run();
        expectStoppedBeforeTheEncoder(second.job, refused,
                                      "ERROR : output file in use by another PAKPOST job (" +
                                          upload.string() + ")");
        EXPECT_EQ(readFile(upload), before);

        writeFile(first.root.path / "go", "");
        ProgramRun done = finishProgram(running);
        ASSERT_EQ(done.exitCode, 0) << done.output;
        EXPECT_EQ(readFile(upload),
                  (existing ? earlierMessage : "") +
                      expectedUpload(referenceParts(first.start / "FIRST.ZIP"), "FIRST.ZIP"));
    }
}

// Started at the same moment, the two jobs end as if one had run after the other, or
// with the second refused: the file is whole messages of whole sets either way. Files
// of some ninety parts each keep both jobs busy long enough to meet.
TEST(UploadFile, TwoJobsStartedTogetherNeverMixTheirMessages) {
    for (int trial = 0; trial < 4; ++trial) {
        BatchJob first;
        const fs::path upload = first.start / "PAKPOST.OUT";
        writeFile(first.start / "FIRST.ZIP", randomBytes(400000, 1));
        SecondJob second(upload);
        writeFile(second.job.start / "OTHER.ZIP", randomBytes(400000, 7));
        StartedProgram a = startProgram(first.spec({"FIRST.ZIP"}));
        StartedProgram b = startProgram(second.job.spec({"OTHER.ZIP"}));
        const ProgramRun runs[] = {finishProgram(a), finishProgram(b)};
        const std::string sets[] = {
            expectedUpload(referenceParts(first.start / "FIRST.ZIP"), "FIRST.ZIP"),
            expectedUpload(referenceParts(second.job.start / "OTHER.ZIP"), "OTHER.ZIP")};
        std::string one, other;
        for (int i = 0; i < 2; ++i) {
            if (runs[i].exitCode == 0) continue;
            EXPECT_EQ(runs[i].exitCode, 1) << runs[i].output;
            EXPECT_NE(runs[i].output.find("in use by another PAKPOST job"), std::string::npos)
                << runs[i].output;
        }
        const bool both = runs[0].exitCode == 0 && runs[1].exitCode == 0;
        const std::string written = readFile(upload);
        if (both) {
            EXPECT_TRUE(written == sets[0] + sets[1] || written == sets[1] + sets[0]) << trial;
        } else {
            EXPECT_EQ(written, runs[0].exitCode == 0 ? sets[0] : sets[1]) << trial;
        }
    }
}

TEST(UploadFile, OneThatDoesNotEndWithAWholeMessageIsLeftAsItIs) {
    const std::string cases[] = {
        earlierMessage + "SB ALL @ HOMBBS < MYCALL\r\nhalf a mess",
        earlierMessage.substr(0, earlierMessage.size() - 2),
        earlierMessage + "\r\n",
        "OLD\r\n\x1A",
        "/EX",
    };
    for (const std::string& text : cases) {
        BatchJob job;
        writeFile(job.start / "FILE.ZIP", randomBytes(20000));
        writeFile(job.start / "PAKPOST.OUT", text);
        ProgramRun run = job.run({"FILE.ZIP"});
        expectStoppedBeforeTheEncoder(job, run,
                                      "ERROR : upload file doesn't end with a whole message (" +
                                          dosPath(job.start) + "\\PAKPOST.OUT)");
        EXPECT_EQ(readFile(job.start / "PAKPOST.OUT"), text);
    }
}

struct Refused {
    const char* what;
    std::string outputFile; // in the work directory unless it starts with '/'
    void (*prepare)(const BatchJob& job);
    std::string error; // before " (" and the path
};

void makeFifo(const BatchJob& job) { mkfifo((job.root.path / "pipe").c_str(), 0644); }

void makeSocket(const BatchJob& job) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s",
                  (job.root.path / "sock").c_str());
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    close(fd);
}

void makeDirectory(const BatchJob& job) { fs::create_directories(job.root.path / "dir"); }

void makeDanglingLink(const BatchJob& job) {
    fs::create_symlink(job.root.path / "nowhere.txt", job.root.path / "link.out");
}

void makeClosedDirectory(const BatchJob& job) {
    fs::create_directories(job.root.path / "closed");
    fs::permissions(job.root.path / "closed",
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    fs::perm_options::replace);
}

// Every such upload path stops the run before the encoder, and nothing is made or changed.
TEST(UploadFile, PathsThatCannotBeTheUploadFileStopBeforeTheEncoder) {
    const Refused cases[] = {
        {"the lock file", "PAKPOST.LCK", nullptr, "output file is the lock file of the job"},
        {"the swap file", "12345678.swp", nullptr, "output file is the swap file of the job"},
        {"a part of the job", "file.p03", nullptr, "output file is a part the encoder writes"},
        {"the one part of a job", "FILE.7PL", nullptr, "output file is a part the encoder writes"},
        {"a directory", "/dir", makeDirectory, "output file is a directory"},
        {"a FIFO", "/pipe", makeFifo, "output file is not a regular file (FIFO, socket or device)"},
        {"a socket", "/sock", makeSocket,
         "output file is not a regular file (FIFO, socket or device)"},
        {"a device", "/dev/full", nullptr,
         "output file is not a regular file (FIFO, socket or device)"},
        {"a missing directory", "/missing/PAKPOST.OUT", nullptr,
         "output file's directory doesn't exist"},
        {"a dangling link", "/link.out", makeDanglingLink,
         "output file is a link that leads nowhere"},
        {"a directory that may not be written", "/closed/PAKPOST.OUT", makeClosedDirectory,
         "output file can't be written (no permission)"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        BatchJob job;
        job.env = {"PAKPOST_EMS=0"};
        if (c.prepare) c.prepare(job);
        std::string path = c.outputFile;
        if (path.starts_with("/") && !path.starts_with("/dev"))
            path = (job.root.path / path.substr(1)).string();
        else if (!path.starts_with("/"))
            path = (job.work / path).string();
        writeFile(job.start / "FILE.ZIP", randomBytes(20000));
        ProgramSpec spec = job.spec({"FILE.ZIP", "ALL", "N0BBS", "5000", path});
        spec.unprivileged = std::string(c.what).find("may not") != std::string::npos;
        if (spec.unprivileged) openToAll(job);
        StartedProgram started = startProgram(spec);
        ProgramRun run = finishProgram(started);
        expectStoppedBeforeTheEncoder(job, run, "ERROR : " + c.error + " (" + path + ")");
        EXPECT_FALSE(fs::exists(job.root.path / "nowhere.txt")) << "a link's target is not made";
    }
}

// In a directory that is sticky and writable by all, a link at the upload file's name is
// followed only when it is the user's own or the directory owner's.
TEST(UploadFile, ALinkInASharedDirectoryIsFollowedOnlyWhenItIsNoStrangers) {
    if (!runningAsRoot()) GTEST_SKIP() << "needs root to make a link of another user";
    for (bool stranger : {true, false}) {
        BatchJob job;
        const fs::path shared = job.root.path / "shared";
        fs::create_directories(shared);
        chmod(shared.c_str(), 01777);
        writeFile(job.root.path / "own.txt", earlierMessage);
        fs::create_symlink(job.root.path / "own.txt", shared / "PAKPOST.OUT");
        if (stranger) {
            ASSERT_EQ(lchown((shared / "PAKPOST.OUT").c_str(), nobodyId, nobodyId), 0);
        }
        writeFile(job.start / "FILE.ZIP", randomBytes(20000));
        const std::string path = (shared / "PAKPOST.OUT").string();
        ProgramRun run = job.run({"FILE.ZIP", "ALL", "N0BBS", "5000", path});
        if (stranger) {
            expectStoppedBeforeTheEncoder(
                job, run, "ERROR : output file is a link of another user (" + path + ")");
            EXPECT_EQ(readFile(job.root.path / "own.txt"), earlierMessage);
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.output;
            EXPECT_TRUE(holdsPartsOf(readFile(job.root.path / "own.txt"), job.start / "FILE.ZIP"));
        }
        EXPECT_TRUE(fs::is_symlink(shared / "PAKPOST.OUT"));
    }
}

// A sparse upload file of 4 GiB and more, ending with a whole message.
std::int64_t makeHugeUpload(const fs::path& path) {
    const std::int64_t size = (std::int64_t(1) << 32) + 11781;
    std::ofstream out(path, std::ios::binary);
    out.seekp(size - std::int64_t(earlierMessage.size()));
    out << earlierMessage;
    return size;
}

std::string bytesFrom(const fs::path& path, std::int64_t at) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(at);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(UploadFile, PastFourGibibytesItIsContinuedAndCutBackWhereItReallyEnds) {
    BatchJob job;
    const fs::path upload = job.start / "PAKPOST.OUT";
    const std::int64_t size = makeHugeUpload(upload);
    writeFile(job.start / "FILE.ZIP", randomBytes(20000));
    ProgramRun run = job.run({"FILE.ZIP"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string added = expectedUpload(referenceParts(job.start / "FILE.ZIP"), "FILE.ZIP");
    EXPECT_EQ(std::int64_t(fs::file_size(upload)), size + std::int64_t(added.size()));
    EXPECT_EQ(bytesFrom(upload, size - std::int64_t(earlierMessage.size())),
              earlierMessage + added);

    // Room for less than one message more: the stop cuts it back to its old end.
    fs::resize_file(upload, std::uintmax_t(size));
    ProgramSpec spec = job.spec({"FILE.ZIP"});
    spec.args.insert(spec.args.begin(), {"-c",
                                         "trap '' XFSZ; exec prlimit --fsize=" +
                                             std::to_string(size + 1000) + " -- \"$0\" \"$@\"",
                                         spec.program});
    spec.program = "/bin/sh";
    StartedProgram started = startProgram(spec);
    ProgramRun stopped = finishProgram(started);
    EXPECT_EQ(stopped.exitCode, 101) << stopped.output;
    EXPECT_EQ(std::int64_t(fs::file_size(upload)), size);
    EXPECT_TRUE(bytesFrom(upload, size - 7) == "\r\n/EX\r\n");
}

} // namespace
