// The start of a run, laid out in a scratch directory: a configuration folder (the one
// PAKPOST names), a start directory to run from and a work directory; build/pakpost is run
// there with its standard output a file, so its output is the transcript of the run.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "batch_support.h"
#include "platform/ascii.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace start {

namespace fs = std::filesystem;

struct Scene {
    TempDir root;
    fs::path start = root.path / "start";
    fs::path config = root.path / "config";
    fs::path work = root.path / "work";

    Scene() {
        for (const fs::path& dir : {start, config, work})
            fs::create_directories(dir);
    }

    // Nine valid positional lines, the encoder the one in the build directory.
    std::vector<std::string> validLines() const {
        return {PAKPOST_BUILD_DIR, "PA0ABC",   "ALL",        "PI8XYZ", "5000", "B",
                "PAKPOST.OUT",     "%N %P/%A", work.string()};
    }
    // PAKPOST.CFG of the lines, in the configuration folder unless another is given.
    void writeConfig(const std::vector<std::string>& lines, const fs::path& folder = {}) const {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        writeFile((folder.empty() ? config : folder) / "PAKPOST.CFG", text);
    }
    // "■ Reading    : " and the path of the configuration file, as the report writes it.
    std::string readingLine() const {
        return "\u25A0 Reading    : " + batch::dosPath(config) + "\\PAKPOST.CFG";
    }

    ProgramRun run(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                   const std::vector<std::string>& unset = {}) const {
        ProgramSpec spec;
        spec.program = buildPath("pakpost");
        spec.args = args;
        spec.directory = start.string();
        spec.env = {"PAKPOST_DELAY_SCALE=0"};
        if (std::find(unset.begin(), unset.end(), "PAKPOST") == unset.end())
            spec.env.push_back("PAKPOST=" + config.string());
        spec.env.insert(spec.env.end(), env.begin(), env.end());
        spec.unset = unset;
        return runProgram(spec);
    }
};

// A report line as the transcript shows it: "■ " in UTF-8 and the text.
inline std::string report(std::string_view text) { return "\u25A0 " + std::string(text); }

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

inline bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80         ? 1
                             : (lead >> 5) == 6  ? 2
                             : (lead >> 4) == 14 ? 3
                             : (lead >> 3) == 30 ? 4
                                                 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        i += length;
    }
    return true;
}

} // namespace start
