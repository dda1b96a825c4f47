#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pakpost::encoder {

// The command line: files and options in any order, as in
//   7plus FILE [-sb BYTES] [-t STRING] [-y]     encode
//   7plus STEM [-k] [-f] [-p] [-sysop] [-#]     decode STEM.p01... or STEM.7pl
//   7plus STEM.err [FOLDER/]                    make a correction file
//   7plus A.err [B.err] -j                      join error reports
//   7plus LOG -x [TEXT]                         extract parts from a capture
struct Options {
    std::vector<std::string> files;
    std::optional<std::uint64_t> partSize; // -sb
    std::optional<std::string> terminator; // -t
    bool deleteObsolete = false;           // -k
    bool force = false;                    // -f
    bool carriageReturns = false;          // -p
    bool sysop = false;                    // -sysop
    bool listFile = false;                 // -#
    bool join = false;                     // -j
    bool extract = false;                  // -x
    std::optional<std::string> extractText;
    bool help = false;    // --help
    bool version = false; // --version
};

struct OptionsResult {
    Options options;
    std::string error; // empty when the command line was understood
};

OptionsResult parseOptions(int argc, const char* const* argv);

} // namespace pakpost::encoder
