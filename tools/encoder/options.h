#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pakpost::encoder {

// The command line: 7plus FILE [-y] [-t STRING] [-sb BYTES], options in any order.
struct Options {
    std::string file;
    std::optional<std::uint64_t> partSize; // -sb
    std::optional<std::string> terminator;
};

struct OptionsResult {
    Options options;
    std::string error; // empty when the command line was understood
};

OptionsResult parseOptions(int argc, const char* const* argv);

} // namespace pakpost::encoder
