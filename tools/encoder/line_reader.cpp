#include "line_reader.h"

#include <cerrno>
#include <unistd.h>

namespace pakpost::encoder {

LineReader::LineReader(int fd, std::size_t pieceLimit)
    : fd_(fd), limit_(pieceLimit), buffer_(64 * 1024) {}

int LineReader::peek() {
    if (at_ == end_ && !eof_) {
        ssize_t got;
        do {
            got = ::read(fd_, buffer_.data(), buffer_.size());
        } while (got < 0 && errno == EINTR);
        at_ = 0;
        end_ = got > 0 ? static_cast<std::size_t>(got) : 0;
        eof_ = got <= 0; // a read error ends the file as its end would
    }
    return at_ < end_ ? static_cast<unsigned char>(buffer_[at_]) : -1;
}

int LineReader::get() {
    const int c = peek();
    if (c >= 0) ++at_;
    return c;
}

bool LineReader::next(std::string_view& piece) {
    piece_.clear();
    ended_ = false;
    // The limit counts the line end, so a piece holds one byte less of text when the end
    // fits after it; a full piece leaves its end to the next, empty one.
    while (piece_.size() < limit_) {
        const int c = get();
        if (c < 0) {
            if (piece_.empty()) return false;
            break;
        }
        if (c == '\n' || c == '\r') {
            if (c == '\r' && peek() == '\n') get();
            ended_ = true;
            break;
        }
        piece_ += static_cast<char>(c);
    }
    piece = piece_;
    return true;
}

} // namespace pakpost::encoder
