/*
 * Answers the help and version switches with plain text on standard output and tells the caller
 * whether the program is finished. The first parameter alone decides: a match prints its text and
 * yields exit code 0, anything else yields no value and prints nothing, so that the normal run
 * goes on. It needs nothing from the screen or job set-up, which lets main call it before either
 * exists.
 */
#include "app/usage.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "job/settings.h"

namespace {

// A raw string, so the quotes, the backslash-free layout and the line breaks go out exactly as
// typed here. The text may hold anything except a closing parenthesis directly followed by a
// double quote, which would end it early.
constexpr std::string_view usageText = R"(Usage:
  pakpost                                 interactive run: asks for everything
  pakpost FILE [CALL] [BBS] [SPLIT] [OUTFILE]
                                          batch run: asks nothing
  pakpost /?                              the program's own help screen
  pakpost /BETA                           interactive run, whatever follows
  pakpost --help | -h                     this text
  pakpost --version | -V                  the name and version

PAKPOST prepares a file for upload to a packet-radio BBS: the 7PLUS encoder cuts
FILE into parts, and every part becomes one BBS message in the upload file, which
is continued when it exists. A file whose name begins with '-' is given as ./-name.
Batch parameters not given keep their value from PAKPOST.CFG.

PAKPOST.CFG, found in the directory named by $PAKPOST, else in the current one.
Lines beginning with '#' are comments; every other line is the next of:
  1  directory of the encoder 7PLUS.EXE (a directory holding 7plus will do)
  2  your own call (at most 6 characters)
  3  destination of the messages: ALL, USERS or a call
  4  your home BBS
  5  split size, bytes per part: 500 to 36000 ($1388 hexadecimal works too)
  6  message type: B bulletin, P personal
  7  name of the upload file (PAKPOST.OUT)
  8  subject template: %N/%n file name, %P part, %A parts, %C/%c your call,
     %O/%o part file name, %S part size in Kb, %D date, %T time, %% a percent sign
  9  work directory, where the encoder makes its parts

Environment:
  PAKPOST              directory of PAKPOST.CFG
  COMSPEC              command processor the encoder is started through
                       (unset: pakpost-command, beside the program or in
                       ../libexec/pakpost)
  PAKPOST_DRIVES       more DOS drives, e.g. 'A=/mnt/floppy;D=/srv/packet'
                       (C: is always /)
  PAKPOST_MEMORY       conventional memory in kilobytes (640)
  PAKPOST_EMS          expanded memory in kilobytes (4096; 0: a swap file instead)
  PAKPOST_SCREEN=mono  monochrome screen; so does NO_COLOR
  PAKPOST_MOUSE=0      no mouse
  PAKPOST_DELAY_SCALE  factor for the fixed waits and tones (0: none)
  PAKPOST_CLOCK        the starting moment of the clock, 'YYYY-MM-DD HH:MM:SS'
  TERM                 dumb or unset: nothing drawn, a plain transcript instead
  LC_ALL, LC_CTYPE, LANG
                       the character set the screen and transcript are written in

Files:
  PAKPOST.CFG          the configuration
  PAKPOST.OUT          the upload file (line 7), in the current directory unless
                       a path is given; send it with: pakpost-send HOST UPLOADFILE
  WORKDIR/*.7PL, *.P01 ...  the encoder's parts, deleted once copied
  WORKDIR/12345678.SWP the hidden swap file, while the encoder runs
  libexec/pakpost/     pakpost-command and the bundled encoder 7plus

Exit status:
  0        a finished job, the help screen (/?), --help, --version
  1        every "ERROR" stop, and a missing configuration file
  254      the job was abandoned (!, Esc in the browser, end of piped input,
           Ctrl-C while the encoder runs): "Programma afgebroken..." and the
           end screen
  N        a file operation failed: the DOS error number (Runtime error N)
  255      the memory could not be grown back after the encoder ran
  254      the memory image could not be read back from the swap file
  253      an EMS page could not be mapped back
           (these three end at once: no message, no end screen)
  signal   Ctrl-C at a question or in the browser, TERM, HUP or QUIT end the
           program by that signal (the shell shows 128 + its number, 130 for
           Ctrl-C) once the terminal is given back

More in the manual page: man pakpost
)";

// Writes by length and without a format, so the view needs no terminating zero and the percent
// signs in the usage text (%N, %P, %%) stay as they are.
void print(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Hands the text over at once instead of leaving it in the stdio buffer until the program
    // exits.
    std::fflush(stdout);
}

} // namespace

// The caller must test whether there is a value, not the value itself: success is an exit code of
// 0, which is false as a number.
std::optional<int> answerUsageSwitch(int argc, char** argv) {
    // The count is tested first, so argv[1] is not read when there are no parameters; a null
    // pointer must not reach the string_view below.
    if (argc < 2 || !argv[1]) return std::nullopt;
    // As a string_view, the parameter is compared by its characters; comparing the bare pointer
    // with a literal would compare addresses.
    std::string_view first = argv[1];
    if (first == "--help" || first == "-h") {
        print(usageText);
        return 0;
    }
    // The sum versionText + 1 stands in its own parentheses because it must move the pointer past
    // the first character before the strings are joined.
    if (first == "--version" || first == "-V") {
        // As GNU programs say it: the command, its package, the number without the "v".
        print(std::string("pakpost (") + programName + ") " + (versionText + 1) + "\n");
        return 0;
    }
    // File names, /? and /BETA end up here too and are left to the job.
    return std::nullopt;
}
