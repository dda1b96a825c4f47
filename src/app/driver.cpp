#include "app/driver.h"

#include "dialogue/prompts.h"
#include "dialogue/screens.h"
#include "job/command_line.h"
#include "job/config.h"
#include "job/encoder_run.h"
#include "job/report.h"
#include "job/settings.h"
#include "job/upload_file.h"
#include "platform/console.h"
#include "platform/exit.h"

namespace {

// Long enough to read the start-up report lines before the screen is cleared.
constexpr std::uint32_t reportPause = 1500;
constexpr int firstReportRow = 18;

void clearScreen() {
    platform::textColor(7);
    platform::textBackground(0);
    platform::clrScr();
}

void startUp() {
    startTime() = secondsSinceMidnight();
    clearScreen();
    showTitleScreen();
    platform::gotoXY(1, firstReportRow);
    findConfigDirectory();
    reportMemoryAndDisk();
    loadDefaults();
    readConfigFile();
    if (readCommandLine() == RunKind::help) {
        printBanner();
        showHelp();
    }
    platform::delay(reportPause);
    clearScreen();
    printBanner();
}

// The prompts leave their own colours set; the screen is cleared in those.
void askSettings() {
    if (jobSettings().batchRun) return;
    askJobSettings();
    platform::clrScr();
    if (jobSettings().aborted) abortJob();
}

} // namespace

void abortJob() {
    reportLine("Programma afgebroken...");
    showEndScreen();
    platform::halt(254);
}

void runJob() {
    startUp();
    askSettings();
    const EncoderRun encoder = runEncoder();
    // An encoder cut off by Ctrl-C left an unfinished set: the job is abandoned.
    if (encoder.interrupted) abortJob();
    assembleUploadFile(encoder.started);
    showEndScreen();
    platform::halt(0);
}
