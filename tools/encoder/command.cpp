/*
 * Chooses which job a parsed command line asks for and hands the options to the function that does
 * it, whose result becomes the exit status. Help and version come first, then the explicit
 * switches for extracting and joining; after those the extension of the first file decides between
 * correction, index report, decoding and encoding. The order of these tests is part of the
 * behaviour, since encoding is what remains when no other case fits. Jobs that work on a set of
 * files get the path with its extension removed, as the stem from which the names of the set are
 * formed.
 */
#include "command.h"

#include <cstdio>
#include <sys/stat.h>

#include "correction.h"
#include "decode_set.h"
#include "encode_job.h"
#include "names.h"
#include "posix_file.h"
#include "report_text.h"

namespace pakpost::encoder {
namespace {

// The extension of the file's name (after its last '.'), lower case; empty without one.
std::string extensionOf(const std::string& path) {
    // Looking only in the base name keeps a dot in a directory from counting: "out.d/FILE" has no
    // extension.
    const std::string_view name = baseName(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string()
                                         : lowerCase(std::string(name.substr(dot + 1)));
}

std::string withoutExtension(const std::string& path) {
    // The dot is searched in the whole path, so its position is checked against the start of the
    // name. In "out.d/FILE" the dot is at 3 and the name starts at 6, so the path is returned
    // whole; "in/STEM.p01" becomes "in/STEM".
    const std::size_t nameStart = path.size() - baseName(path).size();
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos || dot < nameStart ? path : path.substr(0, dot);
}

bool isRegularFile(const std::string& path) {
    // stat follows links, so a link to a regular file counts; a missing path or a directory does
    // not.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

int runCommand(const Options& options) {
    if (options.help) {
        printUsage();
        return exitOk;
    }
    if (options.version) {
        std::printf("7plus (PAKPOST) 2.35\n");
        return exitOk;
    }
    // These two come before the look at extensions: "A.err B.err -j" would otherwise be taken as a
    // request for a correction file.
    if (options.extract) return runExtract(options);
    if (options.join) return runJoin(options);
    // Also keeps front() below from being called on an empty list.
    if (options.files.empty() || options.files.front().empty()) return runEncoder(options);
    const std::string& file = options.files.front();
    const std::string extension = extensionOf(file);
    // Stands outside the test for a single file because an error report may be followed by a
    // second name, the folder of the original.
    if (extension == "err")
        return runMakeCorrection(options, file, options.files.size() > 1 ? options.files[1] : "");
    // With a second name these extensions lose their meaning and the command goes on to the
    // encoder.
    if (options.files.size() == 1) {
        if (extension == "7ix") return runIndexReport(options, withoutExtension(file));
        if (extension == "cor") return runCorrection(options, withoutExtension(file));
        // Only the first part or a single-part file starts a decode; a name such as STEM.p02
        // reaches the encoder as an ordinary file.
        if (extension == "p01" || extension == "7pl")
            return runDecoder(options, withoutExtension(file));
        // A file of that very name is encoded; otherwise it names a set of parts.
        if (extension.empty() && !isRegularFile(file)) return runDecoder(options, file);
    }
    return runEncoder(options);
}

void printUsage() {
    // The text is itself the format string, so a percent sign added to it would have to be
    // doubled.
    std::printf(
        "7PLUS: any file as parts of text for packet-radio mailboxes, and back again.\n"
        "\n"
        "  7plus FILE [-sb BYTES] [-t STRING]     encode FILE into parts (STEM.p01... or "
        "STEM.7pl)\n"
        "  7plus STEM [-k] [-f] [-sysop] [-#]     decode STEM.p01... or STEM.7pl (also STEM.p01,\n"
        "                                         STEM.7pl); with lines missing, write STEM.err\n"
        "  7plus STEM.7ix [-p] [-t STRING]        write the error report STEM.err anew\n"
        "  7plus STEM.err [FOLDER/] [-sb BYTES]   make the correction file STEM.cor from the\n"
        "                                         original file (here or in FOLDER)\n"
        "  7plus STEM.cor [-f]                    apply STEM.cor, STEM.c01... to a decode\n"
        "  7plus A.err [B.err] -j                 join error report B (or A.e01, A.e02...) into A\n"
        "  7plus LOG -x [TEXT]                    extract parts, reports and corrections from a\n"
        "                                         capture; with TEXT only names holding it\n"
        "\n"
        "Options:\n"
        "  -sb BYTES  most bytes of a part file (encoding) or of a correction file\n"
        "  -t STRING  one more last line, such as /EX, after a part or an error report\n"
        "  -k         delete what is obsolete: the parts, error reports and correction files\n"
        "             once the file is whole; the parts once the error report is written\n"
        "  -f         use correction files without a CRC line or of another time stamp\n"
        "  -p         error report with CR line ends\n"
        "  -sysop     decode with parts missing (their lines count as missing); no warning\n"
        "  -#         after a decode, write 7plus.fls: the header name and the file's name\n"
        "  -j         join error reports\n"
        "  -x [TEXT]  extract from a capture\n"
        "  -y         accepted and ignored (nothing is ever asked)\n"
        "  --help, -h       this usage\n"
        "  --version, -V    the name and version\n"
        "\n"
        "Exit status: 0 done; 1 failed; 2 a file missing; 3 no start line; 4 wrong part;\n"
        "5 bad header; 7 bad CRC of an error report or correction; 8 over 255 parts;\n"
        "9 8th bit stripped; 11 lines missing, error report written; 13 reports of different\n"
        "files; 15 original's size differs; 16 lines still missing after corrections;\n"
        "18 time stamps differ; 20 empty file.\n");
}

} // namespace pakpost::encoder
