// Interactive jobs in a real terminal: the shell command line that starts PAKPOST there,
// and a job laid out for it in a scratch directory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/tmux.h"

// The shell command line that runs the program with its configuration in `configDir` and
// no pauses; `assignments` are more NAME=value words for its environment.
inline std::string pakpostCommandLine(const std::filesystem::path& configDir,
                                      const std::string& assignments = "",
                                      const std::string& program = buildPath("pakpost")) {
    return "PAKPOST=" + shellQuote(configDir.string()) + " PAKPOST_DELAY_SCALE=0 " +
           (assignments.empty() ? "" : assignments + " ") + shellQuote(program);
}

// FILE.ZIP in a start directory; a configuration folder whose PAKPOST.CFG names the
// build's encoder, the description `subject` and the work directory, after `firstLines`;
// and a folder for the status files of the terminal the job runs in.
struct TerminalScene {
    TempDir root;
    std::filesystem::path start = root / "start";
    std::filesystem::path config = root / "config";
    std::filesystem::path work = root / "work";
    std::filesystem::path status = root / "status";

    TerminalScene(const std::string& file, const std::string& subject,
                  const std::string& firstLines = "") {
        for (auto& d : {start, config, work, status})
            std::filesystem::create_directories(d);
        writeFile(start / "FILE.ZIP", file);
        writeFile(config / "PAKPOST.CFG", firstLines + std::string(PAKPOST_BUILD_DIR) +
                                              "\r\nMYCALL\r\nUSERS\r\nHOMBBS\r\n5000\r\nB\r\n"
                                              "PAKPOST.OUT\r\n" +
                                              subject + "\r\n" + work.string() + "\r\n");
    }
    // For a run that is not started through a shell.
    std::vector<std::string> environment() const {
        return {"PAKPOST=" + config.string(), "PAKPOST_DELAY_SCALE=0"};
    }
    std::string command(const std::string& assignments = "") const {
        return pakpostCommandLine(config, assignments);
    }
};
