// PAKPOST: prepares a file for upload to a packet-radio BBS.
#include "app/driver.h"
#include "app/usage.h"
#include "job/settings.h"
#include "job/work_lock.h"
#include "platform/process/startup.h"
#include "screen/line_editor.h"
#include "screen/screenkit.h"
#include "selector/options.h"
#include "swapexec/swapexec.h"

int main(int argc, char** argv, char** envp) {
    // Comes before every set-up call, so that these switches return with the terminal still
    // untouched.
    if (std::optional<int> code = answerUsageSwitch(argc, argv)) return *code;
    platform::platformStart(argc, argv, envp);
    screen::detectScreen();
    screen::detectMouse();
    screen::initScreenStore();
    initLineEditor();
    initFileSelector();
    installWorkDirectoryLock();
    installSwapExec();
    initJobData();
    // Does not return: the job leaves through platform::halt, so a statement added below would not
    // run.
    runJob();
}
