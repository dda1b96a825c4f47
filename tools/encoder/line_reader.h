#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pakpost::encoder {

// Reads a text file in lines, whatever their ends: LF, CR or CR LF. A line longer than the
// piece limit comes in several pieces, so one endless line cannot fill memory.
class LineReader {
  public:
    LineReader(int fd, std::size_t pieceLimit);

    // The next piece without its line end; false at the end of the file.
    bool next(std::string_view& piece);
    // Whether the last piece ended with a line end (a cut one, or the file's last, may not).
    bool ended() const { return ended_; }

  private:
    int get();
    int peek();

    int fd_;
    std::size_t limit_;
    std::vector<char> buffer_;
    std::size_t at_ = 0, end_ = 0;
    bool eof_ = false, ended_ = false;
    std::string piece_;
};

// A part file's lines come in pieces of at most 80 bytes, its line end counted.
inline constexpr std::size_t partPieceLimit = 80;

} // namespace pakpost::encoder
