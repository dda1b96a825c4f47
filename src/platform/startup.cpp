// Sets the platform layer up once, in the order the program's own start-up needs.
#include "platform/startup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/clock.h"
#include "platform/dos_files.h"
#include "platform/ems.h"
#include "platform/environment.h"
#include "platform/internal/terminal.h"
#include "platform/memory.h"
#include "platform/video.h"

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
    static bool started = false;
    if (started) return;
    started = true;
    openClosedStandardStreams();
    ignoreFileSizeSignal();
    initConventionalMemory();
    initDrives();
    initEnvironment(argc, argv, envp);
    initClock();
    initVideo();
    initTerminal();
    initExpandedMemory();
}

} // namespace platform
