/*
 * Turns text into Telnet's wire form and back. Sending keeps no state, while receiving steps a
 * state machine held in the caller's TelnetReader, so each connection needs its own reader, fed
 * its bytes in order.
 */
#include "telnet.h"

namespace pakpost::send {
namespace {

constexpr unsigned char iac = 255, dont = 254, will = 251, sb = 250, se = 240;

} // namespace

std::string telnetLine(std::string_view line) {
    std::string out;
    out.reserve(line.size() + 1);
    for (char c : line) {
        out += c;
        // Where char is signed, byte 255 reads as -1 and would never equal iac without the cast.
        if ((unsigned char)c == iac) out += c;
    }
    out += '\r';
    return out;
}

// IAC IAC is a data byte 255; IAC WILL/WONT/DO/DONT take one option byte; IAC SB runs to
// IAC SE; any other IAC command is two bytes long.
std::string readTelnet(TelnetReader& reader, std::string_view bytes) {
    std::string data;
    for (char ch : bytes) {
        const unsigned char c = (unsigned char)ch;
        switch (reader.state) {
        case TelnetState::data:
            if (c == iac)
                reader.state = TelnetState::command;
            else
                data += ch;
            break;
        case TelnetState::command:
            if (c == iac) {
                data += ch;
                reader.state = TelnetState::data;
            } else if (c >= will && c <= dont) {
                // The range 251 to 254 takes in all four option commands.
                reader.state = TelnetState::option;
            } else if (c == sb) {
                reader.state = TelnetState::sub;
            } else {
                reader.state = TelnetState::data;
            }
            break;
        case TelnetState::option: reader.state = TelnetState::data; break;
        case TelnetState::sub:
            if (c == iac) reader.state = TelnetState::subCommand;
            break;
        case TelnetState::subCommand:
            // A doubled 255 returns to sub, so 255 255 240 inside a subnegotiation does not end
            // it; only 255 240 does.
            reader.state = c == se ? TelnetState::data : TelnetState::sub;
            break;
        }
    }
    return data;
}

} // namespace pakpost::send
