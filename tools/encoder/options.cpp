/*
 * Turns the argument vector into an Options value or an error message in one pass from left to
 * right. An argument is tried as a plain switch first, then as an option with a value, and what
 * does not look like an option counts as a file name. The first error ends the pass and returns
 * default options beside the message. Whether the files and switches make sense together is not
 * checked here.
 */
#include "options.h"

#include <string_view>

namespace pakpost::encoder {
namespace {

// Large enough for any part, small enough that the arithmetic on it cannot overflow.
constexpr std::uint64_t sizeLimit = 1'000'000'000'000ULL;

// Leaves size alone on failure. The clamp sits inside the loop, so value is at most 10^12 before
// each multiplication and cannot wrap, while later characters are still checked for being digits.
bool parseSize(std::string_view text, std::uint64_t& size) {
    if (text.empty()) return false;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > sizeLimit) value = sizeLimit;
    }
    size = value;
    return true;
}

// The switches that take no value.
bool setFlag(std::string_view arg, Options& options) {
    struct Flag {
        std::string_view name;
        bool Options::*field;
    };
    static constexpr Flag flags[] = {
        {"-k", &Options::deleteObsolete},  {"-f", &Options::force},
        {"-p", &Options::carriageReturns}, {"-sysop", &Options::sysop},
        {"-#", &Options::listFile},        {"-j", &Options::join},
        {"--help", &Options::help},        {"-h", &Options::help},
        {"--version", &Options::version},  {"-V", &Options::version},
    };
    for (const Flag& flag : flags)
        if (arg == flag.name) {
            options.*flag.field = true;
            return true;
        }
    return arg == "-y"; // we never ask, so there is nothing to say yes to
}

} // namespace

OptionsResult parseOptions(int argc, const char* const* argv) {
    OptionsResult result;
    Options& options = result.options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (setFlag(arg, options)) {
            continue;
        } else if (arg == "-x") {
            options.extract = true;
            // The text is optional: in "LOG -x -k" the "-k" stays a switch. An empty argument does
            // count as a text.
            if (hasValue && argv[i + 1][0] != '-') options.extractText = argv[++i];
        } else if (arg == "-t" && hasValue) {
            // The value is taken whatever it starts with, so "-t -k" makes "-k" the terminator.
            options.terminator = argv[++i];
        } else if (arg == "-sb" && hasValue) {
            std::uint64_t size = 0;
            if (!parseSize(argv[++i], size))
                return {{}, "-sb wants a number of bytes, not '" + std::string(argv[i]) + "'"};
            options.partSize = size;
        } else if (arg == "-t" || arg == "-sb") {
            // Reached only when the option is the last argument, as the branches above take it
            // whenever a value follows.
            return {{}, std::string(arg) + " wants a value"};
        } else if (arg.size() > 1 && arg[0] == '-') {
            return {{}, "unknown option '" + std::string(arg) + "'"};
        } else {
            // A lone "-" lands here too, because an option needs a second character.
            options.files.emplace_back(arg);
        }
    }
    // "7plus -x LOG": the log came where a text may stand.
    if (options.extract && options.files.empty() && options.extractText) {
        // With "-x A B" files already holds B, so A stays the text.
        options.files.push_back(*options.extractText);
        options.extractText.reset();
    }
    return result;
}

} // namespace pakpost::encoder
