/*
 * Reads and writes whole files through raw descriptors. writeWholeFile chains createPartFile and
 * writeAndClose, while readSmallFile checks type and size on the open descriptor before readFully
 * fills the buffer. writeAndClose closes its descriptor on success and failure alike, so the
 * caller must not close it again; readFully leaves it open.
 */
#include "posix_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pakpost::encoder {

long long readFully(int fd, std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, data + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long long>(done);
}

int createPartFile(const std::string& path) {
    // The old content is gone once this succeeds, so a write that fails later leaves a short file.
    // O_NOFOLLOW covers only the last component of the path.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
}

bool writeAndClose(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) {
            // close may change errno, and the caller needs the reason the write failed.
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    // Some file systems report a failed write only on close, so its result counts.
    return ::close(fd) == 0;
}

std::optional<std::string> readSmallFile(const std::string& path, std::size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> text;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::uint64_t>(info.st_size) <= limit) {
        std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
        const long long got =
            readFully(fd, reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
        // A file that shrank since fstat comes up short and is refused; one that grew is read up
        // to the size seen then.
        if (got == static_cast<long long>(bytes.size())) text = std::move(bytes);
    }
    ::close(fd);
    return text;
}

bool entryExists(const std::string& path) {
    struct stat info {};
    // Any failure of lstat, such as a directory that may not be searched, also reads as no entry.
    return ::lstat(path.c_str(), &info) == 0;
}

bool writeWholeFile(const std::string& path, const std::string& text) {
    const int fd = createPartFile(path);
    return fd >= 0 && writeAndClose(fd, text);
}

} // namespace pakpost::encoder
