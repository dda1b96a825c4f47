// What the tests of pakpost-send share: messages as PAKPOST writes them, the program run
// as a user runs it in a scratch folder (its record of sent messages kept there too), and a
// port that listens but never takes a connection in.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"
#include "test_bbs.h"
#include "upload_file.h"

namespace sendtest {

namespace fs = std::filesystem;
using testbbs::Bbs;

const std::string sig = "\xDB\xB2\xB1\xB0 PAKPOST v2.35  KOBALT SOFT \xB0\xB1\xB2\xDB";

std::string message(const std::string& sendLine, const std::string& subject,
                    const std::string& body) {
    return sendLine + "\r\n" + subject + "\r\n" + sig + "\r\n\r\n" + body + "/EX\r\n";
}

// What the BBS should store of each message of an upload file: the lines between the
// subject and /EX, with CR LF.
std::vector<std::string> bodies(const std::string& upload) {
    std::vector<std::string> result;
    for (const auto& m : pakpost::send::checkUpload(upload, "").messages) {
        std::string text;
        for (const std::string& line : m.body)
            text += line + "\r\n";
        result.push_back(text);
    }
    return result;
}

struct Sender {
    TempDir dir;
    std::string password = "secret";

    // The upload file of the run is PAKPOST.OUT in the scratch folder, written afresh.
    ProgramRun run(std::vector<std::string> args, const std::string& upload) const {
        writeFile(dir.path / "PAKPOST.OUT", upload);
        return runOn(std::move(args), "PAKPOST.OUT");
    }
    // Sends the file at `path` as it is.
    ProgramRun runOn(std::vector<std::string> args, const std::string& path) const {
        ProgramSpec spec;
        spec.program = buildPath("pakpost-send");
        spec.args = {"--timeout", "20"};
        spec.args.insert(spec.args.end(), args.begin(), args.end());
        spec.args.push_back(path);
        spec.directory = dir.str();
        // The record of what was sent stays in the scratch folder (its usual place below
        // XDG_STATE_HOME).
        spec.env = {"PAKPOST_BBS_PASSWORD=" + password, "XDG_STATE_HOME=" + dir.str(),
                    "PAKPOST_SEND_RECORD="};
        return runProgram(spec);
    }
    ProgramRun to(const Bbs& bbs, const std::string& upload) const {
        return run({"--port", std::to_string(bbs.port), "127.0.0.1"}, upload);
    }
    // The record of what each BBS acknowledged, in its usual place below XDG_STATE_HOME.
    std::string record() const {
        const fs::path path = dir.path / "pakpost" / "acknowledged";
        return fs::exists(path) ? readFile(path) : "";
    }
};

// A port that listens but never takes a connection in; afterwards it tells whether anyone
// tried to connect.
struct Listener {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int port = 0;
    Listener() {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd, 4);
        socklen_t size = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
        port = ntohs(a.sin_port);
    }
    ~Listener() { close(fd); }
    bool connectedTo() const {
        const int c = accept(fd, nullptr, nullptr);
        if (c >= 0) close(c);
        return c >= 0;
    }
};

} // namespace sendtest
