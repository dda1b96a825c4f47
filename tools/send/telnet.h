// Telnet's rules for a line-mode client: a data byte 255 goes out doubled, and what the
// other side sends is data with its negotiation taken out. No option is ever agreed to;
// the BBS works with none.
#pragma once

#include <string>
#include <string_view>

namespace pakpost::send {

// One line as it goes out: every byte 255 doubled, then CR, at which the BBS acts on it
// (an LF after the CR would reach it as the first byte of the next line).
std::string telnetLine(std::string_view line);

// Where the reader stands in the stream; commands may be cut anywhere between two reads.
enum class TelnetState { data, command, option, sub, subCommand };

struct TelnetReader {
    TelnetState state = TelnetState::data;
};

// The data bytes among `bytes`, given where the last read left off.
std::string readTelnet(TelnetReader& reader, std::string_view bytes);

} // namespace pakpost::send
