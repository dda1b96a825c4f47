/*
 * Keeps a text file of acknowledged messages, so that a sender can tell by hash which ones a BBS
 * already has. openRecord makes the folders, opens and locks the file, checks its lines and
 * gathers the hashes of one key into record.stored; recordAcknowledgement then appends a line and
 * adds its hash to the same set. Both work on the handle and key in Record, so openRecord must
 * succeed first, and closeRecord comes last and gives up the lock.
 */
#include "record.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/ascii.h"
#include "sha256.h"

namespace pakpost::send {
namespace {

constexpr std::string_view recordName = "pakpost/acknowledged";

constexpr std::string_view recordHeader =
    "# pakpost-send: the messages each BBS acknowledged, one a line:\n"
    "# HOST PORT CALL SHA256 NUMBER BID|MID ID TIME\n";

// Splits at each single blank, so two in a row give an empty field. The loop also runs when `at`
// equals the size, which turns "a b " into "a", "b" and "". The views point into the text behind
// `line` and are good only as long as it is.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at <= line.size()) {
        std::size_t end = line.find(' ', at);
        if (end == std::string_view::npos) end = line.size();
        fields.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return fields;
}

bool allOf(std::string_view text, std::string_view allowed) {
    return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

constexpr std::string_view decimal = "0123456789";

// Why a line of the record is not one, or empty when it is.
std::string lineProblem(const std::vector<std::string_view>& f) {
    // The count comes first because the checks below index up to f[7].
    if (f.size() != 8) return "8 fields wanted, " + std::to_string(f.size()) + " found";
    if (!allOf(f[1], decimal) || f[1].size() > 5) return "the port is no number";
    if (f[3].size() != 64 || !allOf(f[3], "0123456789abcdef")) return "the hash is no SHA-256";
    if (!allOf(f[4], decimal) || f[4].size() > 9) return "the message number is no number";
    if (f[5] != "BID" && f[5] != "MID")
        return "BID or MID wanted, '" + std::string(f[5]) + "' found";
    // The form utcNow writes, such as 2026-12-25T08:14:02Z, is 20 characters long; testing the
    // size first also keeps back() off an empty field.
    if (f[6].empty() || f[7].size() != 20 || f[7].back() != 'Z')
        return "the BID or the time is missing";
    return {};
}

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// Every folder on the way to `path`, made for its owner alone when missing.
std::string makeFolders(const std::string& path) {
    // The search starts at 1 to pass over a leading '/'. For /a/b/acknowledged this makes /a and
    // then /a/b; the last part has no '/' after it and is left to open.
    for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
        const std::string folder = path.substr(0, at);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return folder + ": " + std::strerror(errno);
    }
    return {};
}

std::string readAll(int fd, std::string& text) {
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::strerror(errno);
        text.append(buffer, std::size_t(n));
    }
    return {};
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// "BID 101_N0BBS" as the record keeps it: the BBS's own words are a single field of
// visible characters there.
std::string recordedWords(std::string_view acknowledgement) {
    const std::size_t blank = acknowledgement.find(' ');
    // "BID 1 2" becomes "BID 1?2" and a bare "BID" becomes "BID -": an extra blank or an empty id
    // would make lineProblem refuse the line when the record is next read.
    std::string id(blank == std::string_view::npos ? "" : acknowledgement.substr(blank + 1));
    for (char& c : id)
        if (c < 0x21 || c > 0x7E) c = '?';
    return std::string(acknowledgement.substr(0, 3)) + " " + (id.empty() ? "-" : id);
}

} // namespace

// readRecord compares host and call letter by letter, so both get one case here; otherwise n0call
// and N0CALL would count as two logins.
RecordKey recordKey(std::string_view host, int port, std::string_view call) {
    return {platform::asciiLower(host), port, platform::asciiUpper(call)};
}

std::string recordPath(const std::string& option, std::string& error) {
    if (!option.empty()) return option;
    // A variable set to an empty text counts as unset, and a relative XDG_STATE_HOME or HOME is
    // passed over.
    const char* given = std::getenv("PAKPOST_SEND_RECORD");
    if (given && *given) return given;
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/" + std::string(recordName);
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/state/" + std::string(recordName);
    error = "no place for the record of sent messages: HOME is not set; give --record FILE";
    return {};
}

// Any change to what is hashed, even to a line end, would keep the hashes already recorded from
// matching the same messages.
std::string messageHash(const Message& m) {
    std::string text = m.sendLine + "\r\n" + m.subject + "\r\n";
    for (const std::string& line : m.body)
        text += line + "\r\n";
    return sha256Hex(text + m.endLine + "\r\n");
}

RecordRead readRecord(std::string_view text, const RecordKey& key) {
    RecordRead read;
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
        ++number;
        const std::size_t end = text.find('\n', at);
        // A line counts only with its LF, since a write that broke off may have left it short.
        if (end == std::string_view::npos) {
            read.errorLine = number;
            read.reason = "the last line is cut off";
            return read;
        }
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string_view> f = fieldsOf(line);
        // Checked before the key is compared, so a damaged line of another BBS stops the reading
        // as well.
        if (std::string problem = lineProblem(f); !problem.empty()) {
            read.errorLine = number;
            read.reason = problem;
            return read;
        }
        if (f[0] == key.host && std::atoi(std::string(f[1]).c_str()) == key.port &&
            f[2] == key.call)
            read.stored.insert(std::string(f[3]));
    }
    return read;
}

std::string recordLine(const RecordKey& key, const std::string& hash, std::size_t number,
                       std::string_view acknowledgement, std::string_view utcTime) {
    return key.host + " " + std::to_string(key.port) + " " + key.call + " " + hash + " " +
           std::to_string(number) + " " + std::string(acknowledgement) + " " +
           std::string(utcTime) + "\n";
}

std::string openRecord(Record& record, const std::string& path, const RecordKey& key) {
    record.path = path;
    record.key = key;
    if (std::string error = makeFolders(path); !error.empty()) return error;
    // O_APPEND puts each new line at the end of the file. From here on an error leaves the handle
    // in record.fd, for closeRecord to close.
    record.fd = open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0600);
    if (record.fd < 0) return path + ": " + std::strerror(errno);
    struct stat st {};
    if (fstat(record.fd, &st) != 0) return path + ": " + std::strerror(errno);
    if (!S_ISREG(st.st_mode)) return path + ": not a regular file";
    // Locked before it is read, so no other sender can add a line in between. LOCK_NB makes a
    // second sender fail at once instead of waiting.
    if (flock(record.fd, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? path + ": another pakpost-send is using this record now"
                                    : path + ": " + std::strerror(errno);
    std::string text;
    if (std::string error = readAll(record.fd, text); !error.empty()) return path + ": " + error;
    if (text.empty() && !writeAll(record.fd, recordHeader))
        return path + ": " + std::strerror(errno);
    const RecordRead read = readRecord(text, key);
    if (read.errorLine != 0)
        return path + " line " + std::to_string(read.errorLine) + ": the record is damaged (" +
               read.reason +
               "); mend or delete that line (a message whose line is gone is sent "
               "again)";
    record.stored = read.stored;
    return {};
}

std::string recordAcknowledgement(Record& record, const Message& message, std::size_t number,
                                  std::string_view acknowledgement) {
    const std::string hash = messageHash(message);
    const std::string line =
        recordLine(record.key, hash, number, recordedWords(acknowledgement), utcNow());
    // The hash joins record.stored only after the line is written and fdatasync has succeeded, so
    // a failure leaves the set as it was.
    if (!writeAll(record.fd, line) || fdatasync(record.fd) != 0)
        return record.path + ": " + std::strerror(errno);
    record.stored.insert(hash);
    return {};
}

void closeRecord(Record& record) {
    // With fd back at -1 a second call does nothing.
    if (record.fd >= 0) close(record.fd);
    record.fd = -1;
}

} // namespace pakpost::send
