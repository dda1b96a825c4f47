#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pakpost::encoder {

// Thin wrappers that finish short reads and writes and retry after signals.

// Reads exactly size bytes unless the file ends first; returns the count read, or -1.
long long readFully(int fd, std::uint8_t* data, std::size_t size);

// Writes the text to a new or emptied file; false with errno set when that fails.
bool writeWholeFile(const std::string& path, const std::string& text);

} // namespace pakpost::encoder
