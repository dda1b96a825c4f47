#include "job/encoder_run.h"

#include "job/command_fit.h"
#include "job/part_files.h"
#include "job/report.h"
#include "job/settings.h"
#include "job/text_utils.h"
#include "job/upload_hold.h"
#include "job/upload_output.h"
#include "job/work_directory.h"
#include "job/work_lock.h"
#include "platform/console.h"
#include "platform/exec.h"
#include "platform/memory.h"
#include "swapexec/swapexec.h"

namespace {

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
// The part files written from `started` on are this run's.
std::uint16_t runCommandProcessor(const std::string& command, platform::FileStamp& started) {
    const std::string comspec = environmentValue("COMSPEC");
    reportLine("Command processor : " + comspec);
    const std::string tail = commandTail(command);
    checkCommandFits(comspec, tail);
    platform::giveVectorsBack();
    started = platform::fileSystemClock();
    const std::uint16_t status = runSwapped(comspec, tail);
    platform::takeVectorsAgain();
    reportLine("Swap Exec Status : " + std::to_string(status));
    return status;
}

// What the encoder's own end says, as DOS function 4Dh gave it beside the EXEC status.
bool encoderInterrupted() {
    const platform::ChildReturn child = platform::childReturn();
    if (child.end == platform::ChildEnd::interrupted) return true;
    if (child.code != 0)
        raiseError("\xFE ERROR : 7PLUS ended with exit code " + std::to_string(child.code));
    return false;
}

} // namespace

std::string encoderCommand(std::string_view encoderDir, std::string_view sourceFile,
                           std::int32_t splitSize) {
    return std::string(encoderDir) + "\\" + encoderName + " " + std::string(sourceFile) +
           " -y -t " + std::string(messageTerminator) + " -sb " + std::to_string(splitSize);
}

std::string commandTail(std::string_view command) {
    return "/C " + std::string(command) + " > NUL";
}

EncoderRun runEncoder(const JobSettings& settings) {
    platform::writeLine();
    reportLine("Let's start...");
    const std::string start = startDirectory("runEncoder");
    reportLine("Path : " + start);
    if (enterDirectory(settings.workDir,
                       "Warning : can't find tmp drive/dir, continue on default drive/dir !"))
        reportLine("accessing tmp disk/dir (" + settings.workDir.str() + ")");
    lockWorkDirectory();
    holdUploadFile(uploadFilePath(start, settings.outputFile), settings.sourceFile,
                   partBaseName(settings.sourceFile));
    const std::string command =
        encoderCommand(settings.encoderDir, settings.sourceFile, settings.splitSize);
    reserveSwapRoom();
    EncoderRun run;
    const std::uint16_t status = runCommandProcessor(command, run.started);
    returnToDirectory(start, "runEncoder");
    reportLine("Back to original drive/dir (" + start + ")");
    if (status != 0) raiseError("\xFE ERROR : swap error !");
    run.interrupted = encoderInterrupted();
    return run;
}
