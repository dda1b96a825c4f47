#include "options.hpp"

#include <string_view>

namespace pakpost::encoder {
namespace {

// Large enough for any part, small enough that the arithmetic on it cannot overflow.
constexpr std::uint64_t kSizeLimit = 1'000'000'000'000ULL;

bool parse_size(std::string_view text, std::uint64_t &size) {
    if (text.empty())
        return false;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > kSizeLimit)
            value = kSizeLimit;
    }
    size = value;
    return true;
}

} // namespace

OptionsResult parse_options(int argc, const char *const *argv) {
    OptionsResult result;
    bool have_file = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "-y") {
            continue; // we never ask, so there is nothing to say yes to
        } else if (arg == "-t" && has_value) {
            result.options.terminator = argv[++i];
        } else if (arg == "-sb" && has_value) {
            if (!parse_size(argv[++i], result.options.part_size))
                return {{}, "-sb wants a number of bytes, not '" + std::string(argv[i]) + "'"};
        } else if (arg == "-t" || arg == "-sb") {
            return {{}, std::string(arg) + " wants a value"};
        } else if (arg.size() > 1 && arg[0] == '-') {
            return {{}, "unknown option '" + std::string(arg) + "'"};
        } else if (have_file) {
            return {{},
                    "more than one file given ('" + result.options.file + "', '" +
                        std::string(arg) + "')"};
        } else {
            result.options.file = arg;
            have_file = true;
        }
    }
    return result;
}

} // namespace pakpost::encoder
