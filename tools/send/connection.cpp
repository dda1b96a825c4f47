#include "connection.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace pakpost::send {
namespace {

using Clock = std::chrono::steady_clock;

// Far more than any answer; a BBS that sends more without ever deciding a step is not
// following the dialogue.
constexpr std::size_t mostReceived = 1 << 20;

// The longest a read of what is there may go on: a BBS that sends bytes without pause
// (telnet commands, which add nothing to the answer) is read no further at once.
constexpr std::size_t mostReadAtOnce = 1 << 20;

int msLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() < 0 ? 0 : int(left.count());
}

constexpr std::size_t readSize = 4096;

// Reads what is there; false on a read error. A closed side sets `closed`.
bool readSome(Link& link) {
    char buffer[readSize];
    const ssize_t n = recv(link.fd, buffer, sizeof buffer, 0);
    if (n == 0) {
        link.closed = true;
        return true;
    }
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    link.received += readTelnet(link.telnet, std::string_view(buffer, std::size_t(n)));
    return true;
}

std::string waitConnected(int fd, int timeoutMs) {
    pollfd p{fd, POLLOUT, 0};
    const int ready = poll(&p, 1, timeoutMs);
    if (ready == 0) return "no connection within the time allowed";
    if (ready < 0) return std::strerror(errno);
    int error = 0;
    socklen_t size = sizeof error;
    getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
    return error == 0 ? std::string() : std::strerror(error);
}

std::string tryAddress(Link& link, const addrinfo& a) {
    const int fd = socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
    if (fd < 0) return std::strerror(errno);
    std::string error;
    if (connect(fd, a.ai_addr, a.ai_addrlen) != 0)
        error = errno == EINPROGRESS ? waitConnected(fd, link.timeoutMs) : std::strerror(errno);
    if (!error.empty()) {
        close(fd);
        return error;
    }
    link.fd = fd;
    return {};
}

} // namespace

std::string connectLink(Link& link, const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0)
        return host + ": " + gai_strerror(rc);
    std::string error = "no address";
    for (addrinfo* a = found; a; a = a->ai_next)
        if ((error = tryAddress(link, *a)).empty()) break;
    freeaddrinfo(found);
    return error.empty() ? error : host + " port " + service + ": " + error;
}

void closeLink(Link& link) {
    if (link.fd >= 0) close(link.fd);
    link.fd = -1;
}

bool pollIncoming(Link& link) {
    pollfd p{link.fd, POLLIN, 0};
    for (std::size_t read = 0; read < mostReadAtOnce && !link.closed &&
                               link.received.size() <= mostReceived && poll(&p, 1, 0) > 0;
         read += readSize)
        if (!readSome(link)) return false;
    return true;
}

// The deadline moves on only when the BBS takes bytes in: its talking back does not count.
std::string sendLine(Link& link, std::string_view line) {
    const std::string bytes = telnetLine(line);
    std::size_t sent = 0;
    auto deadline = Clock::now() + std::chrono::milliseconds(link.timeoutMs);
    while (sent < bytes.size()) {
        if (link.closed) return "the BBS closed the connection";
        // Checked here, not only when poll times out: a BBS that keeps sending keeps it
        // from ever doing so.
        if (Clock::now() >= deadline) return "the BBS took nothing in for too long";
        // Reading while we write, so a BBS that talks back can never block us both.
        pollfd p{link.fd, POLLIN | POLLOUT, 0};
        const int ready = poll(&p, 1, msLeft(deadline));
        if (ready == 0) return "the BBS took nothing in for too long";
        if (ready < 0 && errno != EINTR) return std::strerror(errno);
        if (ready < 0) continue;
        if ((p.revents & POLLIN) && !readSome(link)) return std::strerror(errno);
        if (p.revents & (POLLERR | POLLHUP)) return "the connection was lost";
        if (!(p.revents & POLLOUT)) continue;
        const ssize_t n = ::send(link.fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR) return std::strerror(errno);
        if (n > 0) {
            sent += std::size_t(n);
            deadline = Clock::now() + std::chrono::milliseconds(link.timeoutMs);
        }
    }
    return {};
}

Answer waitAnswer(Link& link, Stage stage, std::string& error) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(link.timeoutMs);
    // No answer came; what did come may still say enough.
    auto giveUp = [&](std::string why) {
        error = std::move(why);
        return lastAnswer(stage, link.received);
    };
    for (;;) {
        const Answer answer = classifyAnswer(stage, link.received);
        if (answer.reply != Reply::waiting) return answer;
        if (link.closed) return giveUp("the BBS closed the connection");
        if (link.received.size() > mostReceived)
            return giveUp("the BBS sent a megabyte without the answer wanted");
        pollfd p{link.fd, POLLIN, 0};
        // Whatever the BBS sends meanwhile, the deadline counts from the start of the wait.
        const int ready = Clock::now() >= deadline ? 0 : poll(&p, 1, msLeft(deadline));
        if (ready == 0)
            return giveUp("no answer from the BBS within " + std::to_string(link.timeoutMs / 1000) +
                          " s");
        if (ready < 0 && errno != EINTR) return giveUp(std::strerror(errno));
        if (ready > 0 && !readSome(link)) return giveUp(std::strerror(errno));
    }
}

} // namespace pakpost::send
