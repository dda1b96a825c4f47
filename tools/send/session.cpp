#include "session.h"

#include "connection.h"
#include "password.h"

namespace pakpost::send {
namespace {

struct Run {
    Link link;
    const Visit& visit;
    const VisitWatcher& watcher;
    VisitResult result;
    std::size_t bytesSent = 0;
    bool mayLogOut = true; // false once the BBS is in no state to take a "B" as a command

    // Whatever is printed of the BBS's words never shows the password.
    std::string words(std::string text) const {
        return withoutPassword(std::move(text), visit.password);
    }

    bool fail(const std::string& why) {
        result.status = noConnection;
        result.failure = words(why);
        return false;
    }
    // Sends a line only when the BBS has said nothing since its last answer: it says
    // nothing unasked, so anything it did say would be met by a line meant for another
    // state than the one it is in.
    bool send(std::string_view line, std::string& unexpected) {
        if (!pollIncoming(link)) return fail("the connection was lost");
        if (link.received.find_first_not_of("\r\n \t") != std::string::npos) {
            unexpected = words("unexpected words from the BBS: " + link.received);
            mayLogOut = false;
            return false;
        }
        if (link.closed) return fail("the BBS closed the connection");
        const std::string error = sendLine(link, line);
        return error.empty() || fail(error);
    }
    // During the login nothing comes between the BBS's questions.
    bool send(std::string_view line) {
        std::string unexpected;
        return send(line, unexpected) || (!unexpected.empty() && fail(unexpected));
    }
    // The answer to `stage`, which it then consumes; false (the failure noted) when none came.
    bool wait(Stage stage, Answer& answer) {
        std::string error;
        answer = waitAnswer(link, stage, error);
        link.received.clear();
        return error.empty() || fail(error);
    }
};

bool logIn(Run& run) {
    Answer a;
    if (!run.wait(Stage::callQuestion, a) || !run.send(run.visit.call) ||
        !run.wait(Stage::afterCall, a))
        return false;
    if (a.reply == Reply::refused) return run.fail("login refused: " + a.words);
    if (a.reply == Reply::prompt) return true;
    if (run.visit.password.empty())
        return run.fail("the BBS asks for a password; give --password-file FILE or set "
                        "PAKPOST_BBS_PASSWORD");
    if (!run.send(run.visit.password) || !run.wait(Stage::afterPassword, a)) return false;
    if (a.reply == Reply::refused) return run.fail("login refused: " + a.words);
    return true;
}

// The body goes out line by line; the BBS says nothing while it takes text in.
bool sendBody(Run& run, const Message& m, std::size_t number, Outcome& outcome) {
    for (const std::string& line : m.body) {
        if (!run.send(line, outcome.words)) return false;
        run.bytesSent += line.size() + 2;
        if (run.watcher.progress) run.watcher.progress(number, run.bytesSent);
    }
    return true;
}

// One message, each step only after the answer to the one before. False when it was not
// stored; then `outcome` says why, or the run's failure does.
bool sendMessage(Run& run, const Message& m, std::size_t number, Outcome& outcome, bool& atPrompt) {
    struct Step {
        const std::string& line;
        Stage stage;
        Reply wanted;
    };
    const Step steps[] = {{m.sendLine, Stage::afterSendLine, Reply::titleAsked},
                          {m.subject, Stage::afterSubject, Reply::textAsked}};
    Answer a;
    for (const Step& step : steps) {
        if (!run.send(step.line, outcome.words) || !run.wait(step.stage, a)) return false;
        run.bytesSent += step.line.size() + 2;
        if (run.watcher.progress) run.watcher.progress(number, run.bytesSent);
        if (a.reply != step.wanted) {
            outcome.words = run.words(a.words);
            atPrompt = a.atPrompt;
            return false;
        }
    }
    if (!sendBody(run, m, number, outcome)) return false;
    if (!run.send(m.endLine, outcome.words)) return false;
    // An acknowledgement counts even when the connection fails right after it.
    run.wait(Stage::afterEnd, a);
    run.bytesSent += m.endLine.size() + 2;
    atPrompt = a.atPrompt;
    outcome.words = run.words(a.words);
    outcome.stored = a.reply == Reply::stored;
    return outcome.stored;
}

// Logs out when the BBS is at its prompt; otherwise the connection is simply closed, as a
// "B" could land in the middle of a message.
void logOut(Run& run, bool atPrompt) {
    std::string error;
    if (!atPrompt) atPrompt = waitAnswer(run.link, Stage::prompt, error).reply == Reply::prompt;
    if (!atPrompt || !sendLine(run.link, "B").empty()) return;
    if (waitAnswer(run.link, Stage::afterLogout, error).reply != Reply::bye && !run.link.closed)
        run.result.note = "the BBS did not say goodbye; the connection was closed";
}

} // namespace

VisitResult visitBbs(const Visit& visit, const std::vector<Message>& messages,
                     const VisitWatcher& watcher) {
    Run run{{}, visit, watcher, {}};
    run.link.timeoutMs = visit.timeoutSeconds * 1000;
    if (std::string error = connectLink(run.link, visit.host, visit.port); !error.empty()) {
        run.fail(error);
        return run.result;
    }
    bool atPrompt = logIn(run);
    for (std::size_t i = 0; atPrompt && i < messages.size(); ++i) {
        Outcome outcome;
        outcome.subject = messages[i].subject;
        if (watcher.progress) watcher.progress(i + 1, run.bytesSent);
        const bool stored = sendMessage(run, messages[i], i + 1, outcome, atPrompt);
        if (!stored && outcome.words.empty()) outcome.words = run.result.failure;
        run.result.outcomes.push_back(outcome);
        const bool goOn = !watcher.outcome || watcher.outcome(i + 1, outcome);
        if (!stored) {
            if (run.result.status == allStored)
                run.result.status = messageRefused;
            else
                atPrompt = false;
        }
        if (!stored || !goOn) break;
    }
    if (run.result.status != noConnection && run.mayLogOut) logOut(run, atPrompt);
    closeLink(run.link);
    return run.result;
}

} // namespace pakpost::send
