#include "line_reader.h"

#include <algorithm>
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
        if (peek() < 0) {
            if (piece_.empty()) return false;
            break;
        }
        // The text up to the line end, the piece's end or the buffer's end, in one go.
        const std::size_t room = std::min(limit_ - piece_.size(), end_ - at_);
        const char* from = buffer_.data() + at_;
        const char* stop = from;
        while (stop < from + room && *stop != '\n' && *stop != '\r')
            ++stop;
        piece_.append(from, stop);
        at_ += static_cast<std::size_t>(stop - from);
        if (stop == from + room) continue;
        if (get() == '\r' && peek() == '\n') get();
        ended_ = true;
        break;
    }
    piece = piece_;
    return true;
}

} // namespace pakpost::encoder
