#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace pakpost::encoder {

// Thin wrappers that finish short reads and writes and retry after signals.

// Reads exactly size bytes unless the file ends first; returns the count read, or -1.
long long readFully(int fd, std::uint8_t* data, std::size_t size);

// Opens a new or emptied file for writing, never through a symbolic link (fails with ELOOP);
// the descriptor, or -1 with errno set.
int createPartFile(const std::string& path);

// Writes all of text to fd and closes it; false with errno set when either fails.
bool writeAndClose(int fd, const std::string& text);

// The whole of a regular file of at most limit bytes; nothing when it cannot be read, is no
// regular file or is larger.
std::optional<std::string> readSmallFile(const std::string& path, std::size_t limit);

// Whether path names an existing entry (a symbolic link counts, even a dangling one).
bool entryExists(const std::string& path);

// Replaces the file with text, never through a symbolic link; false with errno set.
bool writeWholeFile(const std::string& path, const std::string& text);

} // namespace pakpost::encoder
