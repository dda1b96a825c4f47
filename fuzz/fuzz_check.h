// What the fuzz targets share: a failed property prints what broke and aborts, so that
// libFuzzer keeps the input; and a scratch directory, which may become the current one.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosfs/dos_files.h"

namespace fuzz {

// The bytes of a text with the unprintable ones as \xNN, for a failure message.
inline std::string shown(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 32 && c < 127) {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

[[noreturn]] inline void fail(const char* property, std::string_view input,
                              std::string_view got = {}) {
    std::fprintf(stderr, "\nproperty broken: %s\n  input: \"%s\"\n  got:   \"%s\"\n", property,
                 shown(input).c_str(), shown(got).c_str());
    std::abort();
}

inline void check(bool holds, const char* property, std::string_view input,
                  std::string_view got = {}) {
    if (!holds) fail(property, input, got);
}

// A fresh directory under the system's temporary folder with an 8-character name, which the
// lookup finds again from its DOS name by letter case alone. Removed again when the fuzzer
// exits normally.
inline const std::filesystem::path& scratchDirectory() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "pfXXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::current_path("/", ignored);
            std::filesystem::remove_all(scratchDirectory(), ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

// Makes the scratch directory the current directory of the host and of drive C:
// (PAKPOST_DRIVES unset, so C: is the host root). Called from LLVMFuzzerInitialize, which
// libFuzzer calls before it reads its arguments: corpus folders and file flags given
// relative to where the fuzzer started are made absolute first, so they still work.
inline void enterScratchDirectory(int* argc, char*** argv) {
    static std::vector<std::string> arguments;
    static std::vector<char*> pointers;
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        std::size_t equals = arg.find('=');
        bool fileFlag = arg.rfind("-artifact_prefix=", 0) == 0 ||
                        arg.rfind("-exact_artifact_path=", 0) == 0 || arg.rfind("-dict=", 0) == 0;
        if (i > 0 && fileFlag && equals + 1 < arg.size())
            arg = arg.substr(0, equals + 1) +
                  std::filesystem::absolute(arg.substr(equals + 1)).string();
        else if (i > 0 && !arg.empty() && arg[0] != '-')
            arg = std::filesystem::absolute(arg).string();
        arguments.push_back(arg);
    }
    for (std::string& arg : arguments)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    *argv = pointers.data();

    std::filesystem::current_path(scratchDirectory());
    unsetenv("PAKPOST_DRIVES");
    platform::initDrives();
}

} // namespace fuzz
