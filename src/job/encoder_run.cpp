#include "job/encoder_run.h"

#include "job/report.h"
#include "job/settings.h"
#include "job/text_utils.h"
#include "job/work_directory.h"
#include "job/work_lock.h"
#include "platform/bounded_string.h"
#include "platform/console.h"
#include "platform/exec.h"
#include "platform/memory.h"
#include "swapexec/swapexec.h"

namespace {

constexpr std::string_view swapFileName = "12345678.SWP";

// The swap file, if one is made, lands in the directory current now: the work directory
// when it could be entered.
void reserveSwapRoom() {
    swapExec().emsAllowed = true;
    if (!reserveSwapSpace(platform::heapTop(), swapFileName))
        raiseError("\xFE ERROR : can not swap memmory for 7PLUS !");
    reportLine("Reserving " + std::to_string(swapExec().swapBytes) + " bytes " +
               (swapExec().emsReserved ? "in EMS" : "on disk"));
}

// The command processor runs the encoder; the file name travels as one word of the tail,
// never through a shell.
std::uint16_t runCommandProcessor(const std::string& command) {
    const std::string comspec = environmentValue("COMSPEC");
    reportLine("Command processor : " + comspec);
    platform::giveVectorsBack();
    const std::uint16_t status = runSwapped(comspec, commandTail(command));
    platform::takeVectorsAgain();
    reportLine("Swap Exec Status : " + std::to_string(status));
    return status;
}

} // namespace

std::string encoderCommand(std::string_view encoderDir, std::string_view sourceFile,
                           std::int32_t splitSize) {
    String255 command = encoderDir;
    command += "\\";
    command += encoderName;
    command += " ";
    command += sourceFile;
    command += " -y -t /EX -sb ";
    command += std::to_string(splitSize);
    return command.str();
}

std::string commandTail(std::string_view command) {
    return "/C " + std::string(command) + " > NUL";
}

void runEncoder() {
    const JobSettings& settings = jobSettings();
    platform::writeLine();
    reportLine("Let's start...");
    const std::string start = startDirectory("runEncoder");
    reportLine("Path : " + start);
    if (enterDirectory(settings.workDir,
                       "Warning : can't find tmp drive/dir, continue on default drive/dir !"))
        reportLine("accessing tmp disk/dir (" + settings.workDir.str() + ")");
    lockWorkDirectory();
    const std::string command =
        encoderCommand(settings.encoderDir, settings.sourceFile, settings.splitSize);
    reserveSwapRoom();
    const std::uint16_t status = runCommandProcessor(command);
    returnToDirectory(start, "runEncoder");
    reportLine("Back to original drive/dir (" + start + ")");
    if (status != 0) raiseError("\xFE ERROR : swap error !");
}
