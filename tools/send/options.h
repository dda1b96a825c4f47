// The command line: pakpost-send [--port N] [--call CALL] [--password-file FILE]
// [--timeout SECONDS] [--dry-run] [--record FILE] [--resend] HOST UPLOADFILE, or --help, or
// --version.
#pragma once

#include <string>
#include <string_view>

namespace pakpost::send {

// A slow radio link may take minutes for one answer; every wait gets this long by default.
constexpr int defaultTimeoutSeconds = 180;

struct Options {
    std::string host;
    int port = 23;
    std::string call;         // empty: the < CALL of the first message
    std::string passwordFile; // empty: PAKPOST_BBS_PASSWORD, or none
    int timeoutSeconds = defaultTimeoutSeconds;
    bool dryRun = false;
    std::string recordFile; // empty: the usual place (recordPath)
    bool resend = false;    // send also what the record says the BBS has
    std::string uploadFile;
    bool help = false;
    bool version = false;
};

struct OptionsResult {
    Options options;
    std::string error; // empty when the command line was understood
};

OptionsResult parseOptions(int argc, const char* const* argv);

// A call as it may go to the BBS as a line: letters, digits and one '-' before an SSID.
bool validCall(std::string_view call);

extern const char* const usageText;
extern const char* const versionText;

} // namespace pakpost::send
