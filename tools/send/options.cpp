/*
 * Turns the command line into an OptionsResult, which holds either the options or the text of the
 * first error. parseOptions walks the arguments once and hands each one that starts with a dash to
 * readOption, which uses optionValue for the options that take a value; the rest are the host and
 * the upload file by position. Arguments are checked by form alone: no file is opened and no host
 * is looked up here. A caller must look at error before it uses the options.
 */
#include "options.h"

#include <cctype>
#include <string_view>

namespace pakpost::send {

// The defaults and limits named here are plain text, so they must be changed by hand along with
// the code that sets them.
const char* const usageText =
    "Usage: pakpost-send [OPTION]... HOST UPLOADFILE\n"
    "Delivers an upload file that PAKPOST wrote to a BBS over telnet, one message at a\n"
    "time, following the BBS's dialogue; any answer but the expected one stops the sending\n"
    "before another line goes out.\n"
    "\n"
    "  --port N             telnet port of the BBS (23)\n"
    "  --call CALL          login call (the < CALL of the file's first message)\n"
    "  --password-file FILE the password, on the first line of a file that only its owner\n"
    "                       may read (else PAKPOST_BBS_PASSWORD, else no password)\n"
    "  --timeout SECONDS    longest wait for the BBS at any step (180)\n"
    "  --dry-run            check the file and list its messages; send nothing\n"
    "  --record FILE        the record of what each BBS acknowledged (else\n"
    "                       PAKPOST_SEND_RECORD, else $XDG_STATE_HOME/pakpost/acknowledged,\n"
    "                       else ~/.local/state/pakpost/acknowledged)\n"
    "  --resend             send also the messages the record says the BBS has stored\n"
    "  -h, --help           this text\n"
    "  -V, --version        the name and version\n"
    "\n"
    "A message whose Bid: or Mid: answer came is written to the record at once, one line\n"
    "of HOST PORT CALL SHA256 NUMBER BID|MID ID TIME (the SHA-256 of the message's whole\n"
    "text); a later send to the same host, port and call leaves out every message the\n"
    "record holds, from whatever upload file. The record is locked while a sender uses it;\n"
    "a damaged one stops the send before anything goes out.\n"
    "\n"
    "Exit status: 0 every message stored, 1 the BBS refused a message, 2 a bad upload\n"
    "file, command line or record, 3 no connection, no login or a connection lost.\n"
    "\n"
    "More in the manual page: man pakpost-send\n";

const char* const versionText = "pakpost-send (PAKPOST) 2.35\n";

namespace {

// Takes digits only, so signs and blanks fail. The limit of 9 digits keeps n at 999999999 or less,
// which fits even a 32-bit long. On failure value keeps what it had.
bool wholeNumber(std::string_view text, int low, int high, int& value) {
    if (text.empty() || text.size() > 9) return false;
    long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < low || n > high) return false;
    value = int(n);
    return true;
}

// "--name value" or "--name=value"; true when `arg` is the option, with its value or an
// error set.
bool optionValue(std::string_view name, std::string_view arg, int argc, const char* const* argv,
                 int& i, std::string& value, std::string& error) {
    if (arg == name) {
        if (i + 1 >= argc) {
            error = std::string(name) + " wants a value";
            return true;
        }
        // Moves the caller's index on, so that parseOptions does not read the value again as an
        // argument. The next argument is taken whatever it looks like, even with a leading dash.
        value = argv[++i];
        return true;
    }
    // The '=' must follow the name directly, so "--portal" is not taken for "--port". In
    // "--port=23" it is at index 6 and the value starts at 7. The size test comes first to keep
    // that index in range.
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
        value = arg.substr(name.size() + 1);
        return true;
    }
    return false;
}

// Reads one option at argv[i]; false when it is none of ours.
bool readOption(std::string_view arg, int argc, const char* const* argv, int& i, OptionsResult& r) {
    Options& o = r.options;
    std::string value;
    if (arg == "--help" || arg == "-h")
        o.help = true;
    else if (arg == "--version" || arg == "-V")
        o.version = true;
    else if (arg == "--dry-run")
        o.dryRun = true;
    else if (arg == "--resend")
        o.resend = true;
    else if (optionValue("--record", arg, argc, argv, i, value, r.error))
        o.recordFile = value;
    else if (optionValue("--port", arg, argc, argv, i, value, r.error)) {
        // optionValue also returns true when the value is absent; the test of r.error keeps its
        // "wants a value" from being replaced by a complaint about ''.
        if (r.error.empty() && !wholeNumber(value, 1, 65535, o.port))
            r.error = "--port wants a number from 1 to 65535, not '" + value + "'";
    } else if (optionValue("--timeout", arg, argc, argv, i, value, r.error)) {
        // The upper limit is one day; in milliseconds that is 86,400,000, which still fits an int
        // such as Link::timeoutMs.
        if (r.error.empty() && !wholeNumber(value, 1, 86400, o.timeoutSeconds))
            r.error = "--timeout wants a number of seconds from 1 to 86400, not '" + value + "'";
    } else if (optionValue("--call", arg, argc, argv, i, value, r.error)) {
        if (r.error.empty() && !validCall(value)) r.error = "--call: not a call: '" + value + "'";
        o.call = value;
    } else if (optionValue("--password-file", arg, argc, argv, i, value, r.error)) {
        // Only the path is kept; the file is read later, when the messages are about to be sent.
        o.passwordFile = value;
    } else if (arg == "--password" || arg.substr(0, 11) == "--password=") {
        // Said plainly, without the value, which may already be in the shell's history.
        r.error = "a password is never taken from the command line; use --password-file "
                  "FILE or PAKPOST_BBS_PASSWORD";
    } else {
        // Leaves the error to parseOptions, which names the unknown option.
        return false;
    }
    return true;
}

} // namespace

// One to nine letters and digits, with at most one dash, which may be neither first nor last:
// "N0BBS-1" passes, "N0BBS-" does not. Without a dash find gives npos, and npos + 1 wraps to 0,
// which cannot equal the size of a call that is not empty.
bool validCall(std::string_view call) {
    if (call.empty() || call.size() > 9) return false;
    const std::size_t dash = call.find('-');
    if (dash == 0 || dash + 1 == call.size()) return false;
    for (std::size_t i = 0; i < call.size(); ++i)
        if (!std::isalnum((unsigned char)call[i]) && i != dash) return false;
    return true;
}

OptionsResult parseOptions(int argc, const char* const* argv) {
    OptionsResult r;
    int positional = 0;
    for (int i = 1; i < argc && r.error.empty(); ++i) {
        const std::string_view arg = argv[i];
        // A lone "-" is too short to be an option and counts as a name.
        if (arg.size() > 1 && arg[0] == '-') {
            if (!readOption(arg, argc, argv, i, r))
                r.error = "unknown option '" + std::string(arg) + "'";
        } else if (positional == 0) {
            r.options.host = arg;
            ++positional;
        } else if (positional == 1) {
            r.options.uploadFile = arg;
            ++positional;
        } else {
            r.error = "too many arguments: '" + std::string(arg) + "'";
        }
    }
    // Help and version return before the names are counted, so "--help" works without a host or a
    // file.
    if (!r.error.empty() || r.options.help || r.options.version) return r;
    if (r.options.dryRun && positional == 1) {
        // A check alone needs no BBS: the one name is the upload file.
        r.options.uploadFile = r.options.host;
        // Leaves the host empty, as the one name given was the file. With two names a dry run
        // keeps both, and with none it fails below like a real run.
        r.options.host.clear();
    } else if (positional < 2) {
        r.error = "a HOST and an UPLOADFILE are wanted (--help tells more)";
    }
    return r;
}

} // namespace pakpost::send
