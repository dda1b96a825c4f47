/*
 * Checks the lengths of the command processor's path and tail before a start, and turns a misfit
 * into an error stop.
 */
#include "job/command_fit.h"

#include "job/report.h"
#include "platform/dosfs/dos_files.h"
#include "swapexec/control_block.h"

CommandFit commandFit(std::size_t comspecLength, std::size_t tailLength, bool ownProcessor) {
    // Tested first, because the path limit holds for our own processor too.
    if (comspecLength > maxPathCharacters) return CommandFit::pathTooLong;
    if (tailLength > maxTailCharacters && !ownProcessor) return CommandFit::tailTooLong;
    return CommandFit::fits;
}

void checkCommandFits(std::string_view comspec, std::string_view tail) {
    if (comspec.empty()) return;
    // No case breaks after raiseError, so this relies on it not returning.
    switch (commandFit(comspec.size(), tail.size(), platform::isOwnCommandProcessor(comspec))) {
    case CommandFit::fits: return;
    case CommandFit::pathTooLong: raiseError("\xFE ERROR : COMSPEC longer than 63 characters");
    case CommandFit::tailTooLong:
        raiseError("\xFE ERROR : command line longer than 126 characters for COMSPEC");
    }
}
