/*
 * Opens a path for reading and keeps the handle only when fstat on it reports a regular file;
 * otherwise the handle is closed, `fd` is -1 and the returned text says why.
 */
#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pakpost::send {
namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

} // namespace

std::string openRegularFile(const std::string& path, int& fd) {
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return path + ": " + std::strerror(errno);
    struct stat st {};
    std::string error;
    // The error text is made before close below, which may change errno.
    if (fstat(fd, &st) != 0)
        error = path + ": " + std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        error = path + ": " + kindOf(st.st_mode) + ", not a regular file";
    if (!error.empty()) {
        close(fd);
        fd = -1;
    }
    return error;
}

} // namespace pakpost::send
