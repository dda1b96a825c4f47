// What the user reads: one line per message, a progress line, a summary. The BBS's words
// and the subjects are CP437 and come from elsewhere; they are shown as UTF-8 with every
// control byte as its PC picture, so no byte of theirs can steer the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pakpost::send {

std::string shown(std::string_view cp437);

// "message 2 of 5, 7412 of 25102 bytes"
std::string progressText(std::size_t message, std::size_t count, std::size_t bytesSent,
                         std::size_t bytesTotal);

// One message's outcome as the summary needs it.
struct Outcome {
    std::string subject;
    bool stored = false;
    std::string words; // stored: "BID 101_N0BBS"; otherwise why not
};

// "2/5 FILE.ZIP 2/5 4 Kb: stored, BID 102_N0BBS" or "3/5 ...: refused: *** Error : ..."
std::string messageLine(std::size_t number, std::size_t count, const Outcome& outcome);

// "22 messages", "1 message"
std::string counted(std::size_t count, std::string_view thing);

// The closing lines: how many were stored, and for a stop which message stopped it, which
// were stored before it and which were never sent. `numbers` are the messages sent, by
// their number in the file of `count`; `failure` is a connection lost after the last
// message the BBS stored.
std::vector<std::string> summaryLines(const std::vector<Outcome>& outcomes,
                                      const std::vector<std::size_t>& numbers, std::size_t count,
                                      std::string_view failure = {});

} // namespace pakpost::send
