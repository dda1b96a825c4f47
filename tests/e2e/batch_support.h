// A batch job laid out in a scratch directory: a configuration folder whose PAKPOST.CFG
// names the build directory as the encoder's and a work directory of its own, a start
// directory to run from, and the run of build/pakpost itself.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/ascii.h"
#include "support/crlf.h"
#include "support/reachable_programs.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace batch {

namespace fs = std::filesystem;

using ScratchDir = TempDir;

// The DOS form of a host path made of 8.3 names: C:\TMP\PK1A2B3C\START.
inline std::string dosPath(const fs::path& host) {
    std::string text = "C:";
    for (char c : host.string())
        text += c == '/' ? '\\' : platform::asciiUpper(c);
    return text;
}

// Pseudo-random bytes, all 256 values, the same for the same seed.
inline std::string randomBytes(std::size_t count, unsigned seed = 1995) {
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& b : bytes)
        b = char(generator() & 0xFF);
    return bytes;
}

// The program's signature line, in CP437.
inline const std::string signature = "\xDB\xB2\xB1\xB0 PAKPOST v2.35  KOBALT SOFT \xB0\xB1\xB2\xDB";

// The parts the bundled encoder makes of the file on its own, in a folder of their own:
// their names and texts, in name order.
inline std::vector<std::pair<std::string, std::string>>
encoderParts(const fs::path& source, const std::string& size = "5000") {
    ScratchDir dir;
    ProgramSpec spec;
    spec.program = buildPath("7plus");
    spec.args = {source.string(), "-y", "-t", "/EX", "-sb", size};
    spec.directory = dir.path.string();
    EXPECT_EQ(runProgram(spec).exitCode, 0);
    std::vector<std::pair<std::string, std::string>> parts;
    for (const std::string& name : namesIn(dir.path))
        parts.push_back({name, readFile(dir.path / name)});
    return parts;
}

// An upload file that an earlier job wrote: one whole message.
inline const std::string earlierMessage = "SB ALL @ HOMBBS < MYCALL\r\nold\r\n\r\nline\r\n/EX\r\n";

// The report line as the transcript shows it: "■ " in UTF-8.
inline std::string report(const std::string& text) { return "\xE2\x96\xA0 " + text; }

struct Config {
    std::string encoderDir = PAKPOST_BUILD_DIR;
    std::string ownCall = "MYCALL";
    std::string toCall = "USERS";
    std::string homeBbs = "HOMBBS";
    std::string splitSize = "5000";
    std::string messageType = "B";
    std::string outputFile = "PAKPOST.OUT";
    std::string subject = "%N %P/%A %S";
    std::optional<std::string> workDir; // none: the job's own work directory
};

struct BatchJob {
    ScratchDir root;
    fs::path program = buildPath("pakpost");
    fs::path configDir = root.path / "cfg";
    fs::path start = root.path / "start";
    fs::path work = root.path / "work";
    std::vector<std::string> env; // on top of the fixed ones

    BatchJob() {
        fs::create_directories(configDir);
        fs::create_directories(start);
        fs::create_directories(work);
        configure(Config{});
    }

    void configure(Config c) {
        if (!c.workDir) c.workDir = work.string();
        writeFile(configDir / "PAKPOST.CFG", "# written by the test\r\n" + c.encoderDir + "\r\n" +
                                                 c.ownCall + "\r\n" + c.toCall + "\r\n" +
                                                 c.homeBbs + "\r\n" + c.splitSize + "\r\n" +
                                                 c.messageType + "\r\n" + c.outputFile + "\r\n" +
                                                 c.subject + "\r\n" + *c.workDir + "\r\n");
    }

    // An encoder of the test's own in place of the bundled one: a shell script, run in the
    // work directory with the encoder's arguments.
    void useScriptEncoder(const std::string& body, Config c = Config{}) {
        const fs::path dir = root.path / "encoder";
        fs::create_directories(dir);
        writeFile(dir / "7plus", "#!/bin/sh\n" + body);
        fs::permissions(dir / "7plus", fs::perms::owner_all);
        c.encoderDir = dir.string();
        configure(c);
    }

    ProgramRun run(std::vector<std::string> args) const {
        StartedProgram started = launch(std::move(args));
        return finishProgram(started);
    }

    // In a process group of its own, so that a signal can reach it and its children
    // together, as Ctrl-C reaches a terminal's foreground.
    StartedProgram launch(std::vector<std::string> args) const {
        return startProgram(spec(std::move(args)));
    }

    ProgramSpec spec(std::vector<std::string> args) const {
        ProgramSpec spec;
        spec.program = program.string();
        spec.args = std::move(args);
        spec.directory = start.string();
        spec.env = {"PAKPOST=" + configDir.string(), "PAKPOST_DELAY_SCALE=0",
                    "PAKPOST_CLOCK=1995-03-05 09:05:00"};
        spec.env.insert(spec.env.end(), env.begin(), env.end());
        bool comspecGiven = false;
        for (const std::string& e : env)
            comspecGiven = comspecGiven || e.rfind("COMSPEC=", 0) == 0;
        if (!comspecGiven) spec.unset = {"COMSPEC"};
        return spec;
    }
};

// The job's folders open to every user, for a run as an unprivileged one, and the
// configuration naming an encoder directory that user may enter (a copy of the build's
// programs when the checkout is private).
inline void openToAll(BatchJob& job) {
    for (const fs::path& dir : {job.root.path, job.start, job.work})
        fs::permissions(dir, fs::perms::all, fs::perm_options::add);
    if (reachableBuildDir().empty()) return;
    Config c;
    c.encoderDir = reachableBuildDir();
    job.configure(c);
}

inline const std::string configSendLine = "SB USERS @ HOMBBS < MYCALL";

inline std::string header(const std::string& subject,
                          const std::string& sendLine = configSendLine) {
    return sendLine + "\r\n" + subject + "\r\n" + signature + "\r\n\r\n";
}

// The texts of the parts the bundled encoder makes of the file on its own.
inline std::vector<std::string> referenceParts(const fs::path& source,
                                               const std::string& size = "5000") {
    std::vector<std::string> parts;
    for (const auto& part : encoderParts(source, size))
        parts.push_back(part.second);
    return parts;
}

// The messages of the parts with the configuration's subject "%N %P/%A %S".
inline std::string expectedUpload(const std::vector<std::string>& parts, const std::string& name,
                                  const std::string& sizeText = "4 Kb",
                                  const std::string& sendLine = configSendLine) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += header(name + " " + std::to_string(i + 1) + "/" + std::to_string(parts.size()) +
                           " " + sizeText,
                       sendLine) +
                withCrLf(parts[i]);
    return text;
}

// Whether the upload file holds every part that the bundled encoder makes of the file.
inline bool holdsPartsOf(const std::string& upload, const fs::path& source) {
    std::vector<std::string> parts = referenceParts(source);
    if (parts.empty()) return false;
    for (const std::string& part : parts)
        if (upload.find(withCrLf(part)) == std::string::npos) return false;
    return true;
}

// The body of a script encoder that does `before`, then runs the build's encoder on its
// command line.
inline std::string thenBundledEncoder(const std::string& before) {
    return before + "\nexec '" + std::string(PAKPOST_BUILD_DIR) + "/7plus' \"$@\"\n";
}

// Waits, a bounded time, until the path exists.
inline bool waitUntilExists(const fs::path& p) {
    for (int i = 0; i < 3000 && !fs::exists(p); ++i)
        usleep(10000);
    return fs::exists(p);
}

// The job started on a file of 20000 bytes, its swap on disk, with an encoder that says
// it started and then waits until the test says "go".
inline StartedProgram startWithWaitingEncoder(BatchJob& job, const std::string& file,
                                              unsigned seed = 1995) {
    job.env = {"PAKPOST_EMS=0"};
    const fs::path root = job.root.path;
    job.useScriptEncoder(thenBundledEncoder(
        "touch '" + (root / "started").string() + "'\ni=0\nwhile [ ! -e '" +
        (root / "go").string() + "' ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done"));
    writeFile(job.start / file, randomBytes(20000, seed));
    return startProgram(job.spec({file}));
}

// The positions of the texts in the output, in the order given; fails at the first
// one that is missing or out of order.
inline ::testing::AssertionResult inOrder(const std::string& output,
                                          const std::vector<std::string>& texts) {
    std::size_t at = 0;
    for (const std::string& text : texts) {
        std::size_t found = output.find(text, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure()
                   << "\"" << text << "\" missing or out of order in:\n"
                   << output;
        at = found + text.size();
    }
    return ::testing::AssertionSuccess();
}

} // namespace batch
