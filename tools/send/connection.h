// The telnet connection to the BBS: lines out, answers in, every wait bounded by a deadline.
#pragma once

#include <string>
#include <string_view>

#include "answers.h"
#include "telnet.h"

namespace pakpost::send {

struct Link {
    int fd = -1;
    int timeoutMs = 0;
    TelnetReader telnet;
    std::string received; // data since the last line we sent
    bool closed = false;  // the BBS closed its side
};

// Empty when connected, else why not.
std::string connectLink(Link& link, const std::string& host, int port);

void closeLink(Link& link);

// Sends one line, telnet's rules applied. Empty on success, else why it failed.
std::string sendLine(Link& link, std::string_view line);

// Reads until the answer decides the stage, the deadline passes or the BBS closes.
// `error` is set when no answer came; the answer is then what had come says when nothing
// more will (lastAnswer).
Answer waitAnswer(Link& link, Stage stage, std::string& error);

// Takes in whatever has arrived without waiting; false when the link failed.
bool pollIncoming(Link& link);

} // namespace pakpost::send
