#include "encode_job.hpp"
#include "options.hpp"

#include <cstdio>

int main(int argc, char **argv) {
    using namespace pakpost::encoder;
    const OptionsResult parsed = parse_options(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "7plus: %s\n", parsed.error.c_str());
        return kExitFailed;
    }
    return run_encoder(parsed.options);
}
