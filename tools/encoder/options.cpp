#include "options.h"

#include <string_view>

namespace pakpost::encoder {
namespace {

// Large enough for any part, small enough that the arithmetic on it cannot overflow.
constexpr std::uint64_t sizeLimit = 1'000'000'000'000ULL;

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

} // namespace

OptionsResult parseOptions(int argc, const char* const* argv) {
    OptionsResult result;
    bool haveFile = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "-y") {
            continue; // we never ask, so there is nothing to say yes to
        } else if (arg == "-t" && hasValue) {
            result.options.terminator = argv[++i];
        } else if (arg == "-sb" && hasValue) {
            std::uint64_t size = 0;
            if (!parseSize(argv[++i], size))
                return {{}, "-sb wants a number of bytes, not '" + std::string(argv[i]) + "'"};
            result.options.partSize = size;
        } else if (arg == "-t" || arg == "-sb") {
            return {{}, std::string(arg) + " wants a value"};
        } else if (arg.size() > 1 && arg[0] == '-') {
            return {{}, "unknown option '" + std::string(arg) + "'"};
        } else if (haveFile) {
            return {{},
                    "more than one file given ('" + result.options.file + "', '" +
                        std::string(arg) + "')"};
        } else {
            result.options.file = arg;
            haveFile = true;
        }
    }
    return result;
}

} // namespace pakpost::encoder
