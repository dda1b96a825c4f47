// Sets the platform layer up once, in the order the program's own start-up needs.
#include "platform/process/startup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/dosfs/dos_files.h"
#include "platform/memory/ems.h"
#include "platform/memory/memory.h"
#include "platform/process/clock.h"
#include "platform/process/environment.h"
#include "platform/process/exit.h"
#include "platform/process/internal/process_state.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"

namespace platform {

void openClosedStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor is the one that is closed.
        int opened = open("/dev/null", O_RDWR);
        if (opened != fd && opened >= 0) close(opened);
    }
}

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

void platformStart(int argc, char** argv, char** envp) {
    ProcessState& process = processState();
    if (process.started) return;
    process.started = true;
    openClosedStandardStreams();
    ignoreFileSizeSignal();
    initConventionalMemory();
    initDrives();
    initEnvironment(argc, argv, envp);
    initClock();
    initVideo();
    initTerminal();
    // A fatal signal ends the program through the chain too, once the terminal is given back.
    runOnFatalSignal(runExitChain);
    initExpandedMemory();
}

} // namespace platform
