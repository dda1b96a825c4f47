// Opening a file that is given to read: without waiting, so that a FIFO or a device is
// refused at once instead of blocking, and only when it is a regular file.
#pragma once

#include <string>

namespace pakpost::send {

// The open handle in `fd`; or -1 and why not ("FILE: a FIFO, not a regular file").
std::string openRegularFile(const std::string& path, int& fd);

} // namespace pakpost::send
