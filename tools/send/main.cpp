// pakpost-send: delivers a PAKPOST upload file to a BBS over telnet, a message at a time,
// and stops at the first answer that is not the one the dialogue wants, so that no line of
// a refused message can reach the BBS as a command.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "options.h"
#include "password.h"
#include "report.h"
#include "session.h"
#include "upload_file.h"

using namespace pakpost::send;

namespace {

int usageError(const std::string& text) {
    std::fprintf(stderr, "pakpost-send: %s\n", text.c_str());
    return badInput;
}

// The upload file is only ever opened for reading.
bool readWhole(const std::string& path, std::string& bytes, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path + ": " + std::strerror(errno);
            close(fd);
            return false;
        }
        bytes.append(buffer, std::size_t(n));
    }
    close(fd);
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

int send(const Options& options, const std::vector<Message>& messages, const std::string& call) {
    const Password password = thePassword(options);
    if (!password.error.empty()) return usageError(password.error);
    Screen screen;
    screen.count = messages.size();
    for (const Message& m : messages)
        screen.total += messageBytes(m);

    Visit visit{options.host, options.port, options.timeoutSeconds, call, password.text};
    VisitWatcher watcher;
    watcher.progress = [&](std::size_t n, std::size_t bytes) { screen.progress(n, bytes); };
    watcher.outcome = [&](std::size_t n, const Outcome& o) {
        screen.line(messageLine(n, messages.size(), o));
    };
    const VisitResult result = visitBbs(visit, messages, watcher);
    if (result.status == noConnection && result.outcomes.empty())
        screen.line("pakpost-send: " + shown(result.failure));
    for (const std::string& text : summaryLines(result.outcomes, messages.size()))
        screen.line(text);
    if (!result.note.empty()) screen.line("Note: " + result.note + ".");
    return result.status;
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
