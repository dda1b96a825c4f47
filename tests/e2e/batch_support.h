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
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace batch {

namespace fs = std::filesystem;

using ScratchDir = TempDir;

// The DOS form of a host path made of 8.3 names: C:\TMP\PK1A2B3C\START.
inline std::string dosPath(const fs::path& host) {
    std::string text = "C:";
    for (char c : host.string())
        text += c == '/' ? '\\' : (c >= 'a' && c <= 'z') ? char(c - 32) : c;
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

    ProgramRun run(std::vector<std::string> args) const {
        return runProgram(spec(std::move(args)));
    }

    ProgramSpec spec(std::vector<std::string> args) const {
        ProgramSpec spec;
        spec.program = buildPath("pakpost");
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

// An encoder in a directory of its own: a shell script that does `before`, then runs the
// build's encoder on its command line. PAKPOST finds it as 7PLUS.EXE.
inline fs::path scriptEncoder(const fs::path& dir, const std::string& before) {
    fs::create_directories(dir);
    writeFile(dir / "7plus", "#!/bin/sh\n" + before + "\nexec '" + std::string(PAKPOST_BUILD_DIR) +
                                 "/7plus' \"$@\"\n");
    fs::permissions(dir / "7plus", fs::perms::owner_all);
    return dir;
}

// Waits, a bounded time, until the path exists.
inline bool waitUntilExists(const fs::path& p) {
    for (int i = 0; i < 3000 && !fs::exists(p); ++i)
        usleep(10000);
    return fs::exists(p);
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
