// One visit to the BBS: log in, send the messages one at a time as the dialogue allows, log
// out. A message goes on only when the BBS has given the answer its last line wants.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "report.h"
#include "upload_file.h"

namespace pakpost::send {

enum ExitStatus : int { allStored = 0, messageRefused = 1, badInput = 2, noConnection = 3 };

struct Visit {
    std::string host;
    int port = 23;
    int timeoutSeconds = 0;
    std::string call;
    std::string password; // empty: none
};

struct VisitResult {
    ExitStatus status = allStored;
    std::vector<Outcome> outcomes; // one per message the BBS answered or that stopped us
    std::string failure;           // a connection or login failure
    std::string note;              // something after the last message that changes nothing
};

// Called with the number of the message being sent (from 1) and the upload's bytes
// sent so far; and once per message when its outcome is known, before anything more is
// sent. When `outcome` gives false no further message is sent.
struct VisitWatcher {
    std::function<void(std::size_t message, std::size_t bytesSent)> progress;
    std::function<bool(std::size_t message, const Outcome&)> outcome;
};

VisitResult visitBbs(const Visit& visit, const std::vector<Message>& messages,
                     const VisitWatcher& watcher);

} // namespace pakpost::send
