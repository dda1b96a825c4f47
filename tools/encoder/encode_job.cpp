#include "encode_job.hpp"

#include "dos_time.hpp"
#include "part_plan.hpp"
#include "part_text.hpp"
#include "posix_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pakpost::encoder {
namespace {

// Closes the source on every way out of run_encoder.
struct SourceFile {
    int fd = -1;
    struct stat info {};
    ~SourceFile() {
        if (fd >= 0)
            ::close(fd);
    }
};

void complain(const std::string &what) {
    std::fprintf(stderr, "7plus: %s\n", what.c_str());
}

int open_source(const std::string &path, SourceFile &source) {
    source.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (source.fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        std::printf("'%s' not found. Break.\n", path.c_str());
        return kExitNotFound;
    }
    if (source.fd < 0) {
        complain("cannot open '" + path + "': " + std::strerror(errno));
        return kExitFailed;
    }
    if (::fstat(source.fd, &source.info) != 0 || !S_ISREG(source.info.st_mode)) {
        complain("'" + path + "' is not a regular file");
        return kExitFailed;
    }
    return kExitOk;
}

bool report_plan_error(PlanError error, const std::string &path) {
    if (error == PlanError::empty_file)
        complain("'" + path + "' is empty; there is nothing to encode");
    if (error == PlanError::too_many_parts)
        complain("'" + path + "' would need more than 255 parts; give a larger -sb");
    return error != PlanError::none;
}

// With the source in the current directory a part could carry its very name (data.p01);
// writing that part would empty the source before the rest of it is read.
bool parts_clash_with_source(const JobFacts &job, const struct stat &source) {
    for (unsigned part = 1; part <= job.plan.parts; ++part) {
        struct stat target {};
        const std::string name = part_file_name(job.names, part, job.plan.parts);
        if (::stat(name.c_str(), &target) == 0 && target.st_dev == source.st_dev &&
            target.st_ino == source.st_ino) {
            complain("part '" + name + "' would overwrite the source file; run elsewhere");
            return true;
        }
    }
    return false;
}

void remove_parts(const std::vector<std::string> &written) {
    for (const std::string &name : written)
        ::unlink(name.c_str());
}

// One part at a time, so memory stays at one part however large the file.
bool write_parts(const JobFacts &job, int fd, std::vector<std::string> &written) {
    std::vector<std::uint8_t> bytes(job.plan.part_bytes);
    std::string text;
    for (unsigned part = 1; part <= job.plan.parts; ++part) {
        const std::uint32_t length = part_length(job.plan, part);
        const long long got = read_fully(fd, bytes.data(), length);
        if (got != static_cast<long long>(length)) {
            complain(got < 0 ? std::string("read error: ") + std::strerror(errno)
                             : std::string("the source file shrank while it was read"));
            return false;
        }
        render_part(job, part, std::span(bytes.data(), length), text);
        // Listed before writing, so a half-written part is removed with the others.
        written.push_back(part_file_name(job.names, part, job.plan.parts));
        if (!write_whole_file(written.back(), text)) {
            complain("cannot write '" + written.back() + "': " + std::strerror(errno));
            return false;
        }
    }
    return true;
}

void print_done(const std::vector<std::string> &written) {
    std::printf("\n-----------\nEncoding...\n-----------\n\n");
    if (written.size() == 1)
        std::printf("Encoded '%s'.\n", written.front().c_str());
    else
        std::printf("Encoded '%s' through '%s'.\n", written.front().c_str(),
                    written.back().c_str());
    std::printf("\n\nEncoding successful!\n");
}

} // namespace

int run_encoder(const Options &options) {
    if (options.file.empty()) {
        // The encoder users have answers a missing name with 0 as well; callers already
        // look for the parts rather than trust the status here.
        complain("no file given. Usage: 7plus FILE [-y] [-t STRING] [-sb BYTES]");
        return kExitOk;
    }
    SourceFile source;
    if (const int status = open_source(options.file, source); status != kExitOk)
        return status;

    const PlanResult planned =
        plan_parts(static_cast<std::uint64_t>(source.info.st_size), options.part_size);
    if (report_plan_error(planned.error, options.file))
        return kExitFailed;

    const JobFacts job = make_job_facts(std::string(base_name(options.file)), planned.plan,
                                        dos_time_of(source.info.st_mtime), options.terminator);
    if (parts_clash_with_source(job, source.info))
        return kExitFailed;

    std::vector<std::string> written;
    if (!write_parts(job, source.fd, written)) {
        remove_parts(written);
        return kExitFailed;
    }
    print_done(written);
    return kExitOk;
}

} // namespace pakpost::encoder
