// The decoder's line reader, repair and part checks on any bytes: the input is the first part
// file of a set, decoded with -sysop so a set of several parts goes on without the others.
// Nothing may crash, and nothing may be written but plain files in the folder it runs in.
#include <cstddef>
#include <cstdint>
#include <string>

#include "decode_set.h"
#include "options.h"
#include "posix_file.h"
#include "work_folder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::enterWorkFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    fuzz::emptyWorkFolder();
    if (!pakpost::encoder::writeWholeFile("fz.p01", input)) std::abort();
    pakpost::encoder::Options options;
    options.sysop = true;
    pakpost::encoder::runDecoder(options, "fz");
    fuzz::checkWrittenOnlyThere(input);
    return 0;
}
