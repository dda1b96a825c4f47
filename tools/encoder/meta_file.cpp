/*
 * Puts decoded lines at their offsets in a file of fixed size, gathering neighbours in one buffer
 * so that a run shares a write. put appends while lines follow on and calls flush when they jump
 * or the run is full. A failed write is remembered and the destructor only closes, so the caller
 * must flush last and check the result.
 */
#include "meta_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pakpost::encoder {
namespace {

constexpr std::size_t runLimit = 64 * 1024;

} // namespace

MetaFile::~MetaFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool MetaFile::create(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    return fd_ >= 0 && ::ftruncate(fd_, static_cast<off_t>(size_)) == 0;
}

bool MetaFile::open(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    return fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) &&
           static_cast<std::uint64_t>(info.st_size) == size_;
}

void MetaFile::put(std::size_t line, std::span<const std::uint8_t, lineBytes> bytes) {
    const std::uint64_t at = static_cast<std::uint64_t>(line) * lineBytes;
    if (at >= size_) return;
    if (pendingAt_ + pending_.size() != at || pending_.size() >= runLimit) {
        flush();
        pendingAt_ = at;
    }
    const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(lineBytes, size_ - at));
    pending_.insert(pending_.end(), bytes.begin(),
                    bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

bool MetaFile::flush() {
    std::size_t done = 0;
    while (done < pending_.size() && !failed_) {
        const ssize_t put = ::pwrite(fd_, pending_.data() + done, pending_.size() - done,
                                     static_cast<off_t>(pendingAt_ + done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0)
            failed_ = true;
        else
            done += static_cast<std::size_t>(put);
    }
    // Moving past the written bytes lets the next line in order continue from here; after a
    // failure the gathered bytes are dropped.
    pendingAt_ += pending_.size();
    pending_.clear();
    return !failed_;
}

} // namespace pakpost::encoder
