// Bytes to the terminal, with nothing but write(2) so that a signal handler can use it.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/internal/terminal_internal.h"

namespace platform {

void writeToTerminal(const char* bytes, std::size_t count) {
    writeToTerminal(STDOUT_FILENO, bytes, count);
}

void writeToTerminal(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t n = ::write(fd, bytes, count);
        if (n > 0) {
            bytes += n;
            count -= std::size_t(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, 100);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return;   // the terminal is gone; there is nobody left to show anything to
        }
    }
}

} // namespace platform
