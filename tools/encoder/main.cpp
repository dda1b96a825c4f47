/*
 * Parses the command line and returns runCommand's result as the exit status; a parse error goes
 * to stderr instead.
 */
#include <cstdio>

#include "command.h"
#include "exit_status.h"
#include "options.h"

int main(int argc, char** argv) {
    using namespace pakpost::encoder;
    const OptionsResult parsed = parseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "7plus: %s (7plus --help shows the usage)\n", parsed.error.c_str());
        return exitFailed;
    }
    return runCommand(parsed.options);
}
