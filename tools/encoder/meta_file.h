#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "line_coding.h"

namespace pakpost::encoder {

// The metafile (STEM.7mf): the file being decoded, at its full size from the start, missing
// lines left as zero bytes. Lines usually come in order, so they are gathered and written in
// runs.
class MetaFile {
  public:
    explicit MetaFile(std::uint64_t size) : size_(size) {}
    ~MetaFile();
    MetaFile(const MetaFile&) = delete;
    MetaFile& operator=(const MetaFile&) = delete;

    // A new metafile, never through a symbolic link or into a file already there.
    bool create(const std::string& path);
    // The metafile of an earlier run; false unless it is a regular file of the set's size.
    bool open(const std::string& path);

    // The bytes of line (numbered across the parts), cut at the file's end.
    void put(std::size_t line, std::span<const std::uint8_t, lineBytes> bytes);
    // Writes what is gathered; false when a write failed since the file was opened.
    bool flush();
    int fd() const { return fd_; }

  private:
    std::uint64_t size_;
    int fd_ = -1;
    std::vector<std::uint8_t> pending_;
    std::uint64_t pendingAt_ = 0;
    bool failed_ = false;
};

} // namespace pakpost::encoder
