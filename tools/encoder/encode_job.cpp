#include "encode_job.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "dos_time.h"
#include "part_plan.h"
#include "part_text.h"
#include "posix_file.h"

namespace pakpost::encoder {
namespace {

// Closes the source on every way out of runEncoder.
struct SourceFile {
    int fd = -1;
    struct stat info {};
    ~SourceFile() {
        if (fd >= 0) ::close(fd);
    }
};

void complain(const std::string& what) { std::fprintf(stderr, "7plus: %s\n", what.c_str()); }

int openSource(const std::string& path, SourceFile& source) {
    source.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (source.fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        std::printf("'%s' not found. Break.\n", path.c_str());
        return exitNotFound;
    }
    if (source.fd < 0) {
        complain("cannot open '" + path + "': " + std::strerror(errno));
        return exitFailed;
    }
    if (::fstat(source.fd, &source.info) != 0 || !S_ISREG(source.info.st_mode)) {
        complain("'" + path + "' is not a regular file");
        return exitFailed;
    }
    return exitOk;
}

// The refusals of a plan, in the words and statuses of the encoder users know.
int reportPlanError(const PlanResult& planned, const Options& options) {
    switch (planned.error) {
    case PlanError::none: return exitOk;
    case PlanError::emptyFile:
        std::printf("Sorry. Can't encode files with zero filelength!\n");
        return exitEmptyFile;
    case PlanError::noRoom:
        std::printf("Can't encode part 1 of %lld... You're pulling my leg!\n",
                    static_cast<long long>(planned.refusedParts));
        std::fflush(stdout); // the reason follows the refusal, wherever the two streams go
        complain("-sb " + std::to_string(options.partSize.value_or(0)) +
                 " leaves no room for a line of data beside a part's start and stop lines;"
                 " give -sb 213 or more");
        return exitFailed;
    case PlanError::tooManyParts:
        std::printf("Not more than 255 parts allowed.\nChoose different blocksize. Break.\n");
        return exitTooManyParts;
    }
    return exitFailed;
}

// Every part name is checked before the first is written, so a refusal leaves no part. A
// symbolic link would send a part to wherever it points. With the source in the current
// directory a part could carry its very name (data.p01); writing that part would empty the
// source before the rest of it is read.
bool partNamesRefused(const JobFacts& job, const struct stat& source) {
    for (unsigned part = 1; part <= job.plan.parts; ++part) {
        struct stat target {};
        const std::string name = partFileName(job.names, part, job.plan.parts);
        if (::lstat(name.c_str(), &target) != 0) continue;
        if (S_ISLNK(target.st_mode)) {
            complain("part '" + name + "' is a symbolic link; no part is written through one");
            return true;
        }
        if (target.st_dev == source.st_dev && target.st_ino == source.st_ino) {
            complain("part '" + name + "' would overwrite the source file; run elsewhere");
            return true;
        }
    }
    return false;
}

void removeParts(const std::vector<std::string>& written) {
    for (const std::string& name : written)
        ::unlink(name.c_str());
}

// One part at a time, so memory stays at one part however large the file.
bool writeParts(const JobFacts& job, int fd, std::vector<std::string>& written) {
    std::vector<std::uint8_t> bytes(job.plan.partBytes);
    std::string text;
    for (unsigned part = 1; part <= job.plan.parts; ++part) {
        const std::uint32_t length = partLength(job.plan, part);
        const long long got = readFully(fd, bytes.data(), length);
        if (got != static_cast<long long>(length)) {
            complain(got < 0 ? std::string("read error: ") + std::strerror(errno)
                             : std::string("the source file shrank while it was read"));
            return false;
        }
        renderPart(job, part, std::span(bytes.data(), length), text);
        const std::string name = partFileName(job.names, part, job.plan.parts);
        const int partFd = createPartFile(name);
        if (partFd < 0) {
            // ELOOP: a symbolic link appeared there since the names were checked.
            complain(
                "cannot write '" + name + "': " +
                (errno == ELOOP ? std::string("it is a symbolic link") : std::strerror(errno)));
            return false;
        }
        // Listed once it is ours, so a half-written part is removed with the others.
        written.push_back(name);
        if (!writeAndClose(partFd, text)) {
            complain("cannot write '" + name + "': " + std::strerror(errno));
            return false;
        }
    }
    return true;
}

void printDone(const std::vector<std::string>& written) {
    std::printf("\n-----------\nEncoding...\n-----------\n\n");
    if (written.size() == 1)
        std::printf("Encoded '%s'.\n", written.front().c_str());
    else
        std::printf("Encoded '%s' through '%s'.\n", written.front().c_str(),
                    written.back().c_str());
    std::printf("\n\nEncoding successful!\n");
}

} // namespace

int runEncoder(const Options& options) {
    if (options.files.size() > 1) {
        complain("more than one file given ('" + options.files[0] + "', '" + options.files[1] +
                 "')");
        return exitFailed;
    }
    const std::string file = options.files.empty() ? std::string() : options.files.front();
    if (file.empty()) {
        // The encoder users have answers a missing name with 0 as well; callers already
        // look for the parts rather than trust the status here.
        complain("no file given. Usage: 7plus FILE [-y] [-t STRING] [-sb BYTES]");
        return exitOk;
    }
    SourceFile source;
    if (const int status = openSource(file, source); status != exitOk) return status;

    const PlanResult planned =
        planParts(static_cast<std::uint64_t>(source.info.st_size), options.partSize);
    if (const int status = reportPlanError(planned, options); status != exitOk) return status;

    const JobFacts job = makeJobFacts(std::string(baseName(file)), planned.plan,
                                      dosTimeOf(source.info.st_mtime), options.terminator);
    if (partNamesRefused(job, source.info)) return exitFailed;

    std::vector<std::string> written;
    if (!writeParts(job, source.fd, written)) {
        removeParts(written);
        return exitFailed;
    }
    printDone(written);
    return exitOk;
}

} // namespace pakpost::encoder
