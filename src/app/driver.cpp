#include "app/driver.h"

#include "dialogue/prompts.h"
#include "dialogue/screens.h"
#include "job/command_line.h"
#include "job/config.h"
#include "job/encoder_run.h"
#include "job/report.h"
#include "job/settings.h"
#include "job/upload_file.h"
#include "platform/process/exit.h"
#include "platform/terminal/console.h"

namespace {

// Long enough to read the start-up report lines before the screen is cleared.
constexpr std::uint32_t reportPause = 1500;
constexpr int firstReportRow = 18;

void clearScreen() {
    platform::textColor(7);
    platform::textBackground(0);
    platform::clrScr();
}

void startUp(JobSettings& settings) {
    startTime() = secondsSinceMidnight();
    clearScreen();
    showTitleScreen();
    platform::gotoXY(1, firstReportRow);
    findConfigDirectory(settings);
    reportMemoryAndDisk();
    loadDefaults(settings);
    readConfigFile(settings);
    if (readCommandLine(settings) == RunKind::help) {
        printBanner();
        showHelp();
    }
    platform::delay(reportPause);
    clearScreen();
    printBanner();
}

// The prompts leave their own colours set; the screen is cleared in those.
void askSettings(JobSettings& settings) {
    if (settings.batchRun) return;
    askJobSettings(settings);
    platform::clrScr();
    if (settings.aborted) abortJob();
}

} // namespace

void abortJob() {
    reportLine("Programma afgebroken...");
    showEndScreen();
    platform::halt(254);
}

void runJob() {
    JobSettings& settings = jobSettings();
    startUp(settings);
    askSettings(settings);
    const EncoderRun encoder = runEncoder(settings);
    // An encoder cut off by Ctrl-C left an unfinished set: the job is abandoned.
    if (encoder.interrupted) abortJob();
    assembleUploadFile(settings, encoder.started);
    showEndScreen();
    platform::halt(0);
}
