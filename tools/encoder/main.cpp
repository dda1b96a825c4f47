#include <cstdio>

#include "encode_job.h"
#include "options.h"

int main(int argc, char** argv) {
    using namespace pakpost::encoder;
    const OptionsResult parsed = parseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "7plus: %s\n", parsed.error.c_str());
        return exitFailed;
    }
    return runEncoder(parsed.options);
}
