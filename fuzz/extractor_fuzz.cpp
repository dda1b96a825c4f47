// Extraction on any capture: nothing may crash, every file written is a plain file in the
// folder it runs in, and the capture itself is left as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "command.h"
#include "options.h"
#include "posix_file.h"
#include "work_folder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::enterWorkFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string capture(reinterpret_cast<const char*>(data), size);
    fuzz::emptyWorkFolder();
    if (!pakpost::encoder::writeWholeFile("capture.log", capture)) std::abort();
    pakpost::encoder::Options options;
    options.extract = true;
    options.files = {"capture.log"};
    pakpost::encoder::runExtract(options);
    fuzz::checkWrittenOnlyThere(capture);
    fuzz::check(pakpost::encoder::readSmallFile("capture.log", size + 1) == capture,
                "the capture is left as it was", capture);
    return 0;
}
