// pakpost-send: delivers a PAKPOST upload file to a BBS over telnet, a message at a time,
// and stops at the first answer that is not the one the dialogue wants, so that no line of
// a refused message can reach the BBS as a command.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "options.h"
#include "password.h"
#include "record.h"
#include "regular_file.h"
#include "report.h"
#include "session.h"
#include "upload_file.h"

using namespace pakpost::send;

namespace {

int usageError(const std::string& text) {
    std::fprintf(stderr, "pakpost-send: %s\n", text.c_str());
    return badInput;
}

// Far more than the 255 parts of 36,000 bytes of the largest job.
constexpr std::size_t longestUpload = 64u << 20;

// The upload file is only ever opened for reading, and without waiting, so that a FIFO or a
// device is refused at once; only a regular file of at most longestUpload bytes is read.
bool readWhole(const std::string& path, std::string& bytes, std::string& error) {
    int fd = -1;
    error = openRegularFile(path, fd);
    if (!error.empty()) return false;
    char buffer[65536];
    for (ssize_t n; bytes.size() <= longestUpload && (n = read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path + ": " + std::strerror(errno);
            close(fd);
            return false;
        }
        bytes.append(buffer, std::size_t(n));
    }
    close(fd);
    if (bytes.size() > longestUpload) {
        error = path + ": larger than 64 MB, more than any upload file PAKPOST writes";
        return false;
    }
    return true;
}

void listMessages(const std::vector<Message>& messages) {
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const Message& m = messages[i];
        std::printf("%zu/%zu %s | %s | %zu lines, %zu bytes\n", i + 1, messages.size(),
                    shown(m.sendLine).c_str(), shown(m.subject).c_str(), m.body.size() + 3,
                    messageBytes(m));
    }
    std::printf("%zu message%s, ready to send.\n", messages.size(),
                messages.size() == 1 ? "" : "s");
}

Password thePassword(const Options& options) {
    return options.passwordFile.empty() ? passwordFromEnvironment()
                                        : passwordFromFile(options.passwordFile);
}

// The progress line is drawn over itself, so only on a terminal.
struct Screen {
    bool terminal = isatty(STDOUT_FILENO) != 0;
    std::size_t total = 0;
    std::size_t count = 0;

    void progress(std::size_t message, std::size_t bytes) const {
        if (!terminal) return;
        std::printf("\r%s\033[K", progressText(message, count, bytes, total).c_str());
        std::fflush(stdout);
    }
    void line(const std::string& text) const {
        std::printf("%s%s\n", terminal ? "\r\033[K" : "", text.c_str());
        std::fflush(stdout);
    }
};

// The messages the record does not have, or with --resend all, by their number in the file.
// A message that repeats an earlier one of the file word for word goes once, too.
struct Chosen {
    std::vector<Message> messages;
    std::vector<std::size_t> numbers;
    std::size_t stored = 0;           // left out: the record has them
    std::vector<std::string> repeats; // left out: "message 7 repeats message 2"
};

Chosen notYetStored(const std::vector<Message>& messages, const Record& record, bool resend) {
    Chosen chosen;
    std::map<std::string, std::size_t> first; // by hash, the first number with it
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const std::string hash = messageHash(messages[i]);
        if (!resend && record.stored.count(hash) != 0) {
            ++chosen.stored;
        } else if (!resend && first.count(hash) != 0) {
            chosen.repeats.push_back("message " + std::to_string(i + 1) + " repeats message " +
                                     std::to_string(first[hash]) + " and is left out");
        } else {
            first.emplace(hash, i + 1);
            chosen.messages.push_back(messages[i]);
            chosen.numbers.push_back(i + 1);
        }
    }
    return chosen;
}

int visit(const Options& options, const std::vector<Message>& all, const Chosen& chosen,
          const std::string& call, const std::string& password, Record& record) {
    Screen screen;
    screen.count = all.size();
    for (const Message& m : chosen.messages)
        screen.total += messageBytes(m);

    Visit visit{options.host, options.port, options.timeoutSeconds, call, password};
    VisitWatcher watcher;
    std::string recordError;
    watcher.progress = [&](std::size_t n, std::size_t bytes) {
        screen.progress(chosen.numbers[n - 1], bytes);
    };
    // Each acknowledgement is in the record before the next message goes out.
    watcher.outcome = [&](std::size_t n, const Outcome& o) {
        const std::size_t number = chosen.numbers[n - 1];
        screen.line(messageLine(number, all.size(), o));
        if (o.stored)
            recordError = recordAcknowledgement(record, chosen.messages[n - 1], number, o.words);
        return recordError.empty();
    };
    const VisitResult result = visitBbs(visit, chosen.messages, watcher);
    const bool lostAfterStored =
        result.status == noConnection && !result.outcomes.empty() && result.outcomes.back().stored;
    if (result.status == noConnection && result.outcomes.empty())
        screen.line("pakpost-send: " + shown(result.failure));
    for (const std::string& text : summaryLines(result.outcomes, chosen.numbers, all.size(),
                                                lostAfterStored ? shown(result.failure) : ""))
        screen.line(text);
    if (!result.note.empty()) screen.line("Note: " + result.note + ".");
    if (!recordError.empty()) {
        screen.line("pakpost-send: the record could not be written: " + recordError +
                    "; the BBS has the last message stored, but no more was sent");
        return badInput;
    }
    return result.status;
}

int send(const Options& options, const std::vector<Message>& messages, const std::string& call) {
    const Password password = thePassword(options);
    if (!password.error.empty()) return usageError(password.error);
    std::string error;
    const std::string path = recordPath(options.recordFile, error);
    if (path.empty()) return usageError(error + "; nothing was sent");
    Record record;
    error = openRecord(record, path, recordKey(options.host, options.port, call));
    if (!error.empty()) {
        closeRecord(record);
        return usageError(error + "; nothing was sent");
    }
    const Chosen chosen = notYetStored(messages, record, options.resend);
    int status = allStored;
    if (chosen.stored > 0)
        std::printf("%s already stored at %s, %zu to send%s\n",
                    counted(chosen.stored, "message").c_str(), options.host.c_str(),
                    chosen.messages.size(),
                    chosen.messages.empty() ? " (--resend sends them again)" : "");
    for (const std::string& repeat : chosen.repeats)
        std::printf("Note: %s.\n", repeat.c_str());
    if (!chosen.messages.empty())
        status = visit(options, messages, chosen, call, password.text, record);
    closeRecord(record);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    const OptionsResult parsed = parseOptions(argc, argv);
    if (!parsed.error.empty()) return usageError(parsed.error);
    const Options& options = parsed.options;
    if (options.help) return std::fputs(usageText, stdout), 0;
    if (options.version) return std::fputs(versionText, stdout), 0;

    std::string bytes, error;
    if (!readWhole(options.uploadFile, bytes, error)) return usageError(error);
    const UploadCheck check = checkUpload(bytes, options.call);
    if (check.errorLine != 0)
        return usageError(options.uploadFile + " line " + std::to_string(check.errorLine) + ": " +
                          check.reason + "; nothing was sent");
    const std::string call = options.call.empty() ? check.messages[0].fields.from : options.call;
    if (!validCall(call)) return usageError("not a call to log in with: " + shown(call));
    if (options.dryRun) return listMessages(check.messages), 0;
    return send(options, check.messages, call);
}
