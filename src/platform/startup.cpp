// Sets the platform layer up once, in the order the program's own start-up needs.
#include "platform/startup.h"

#include "platform/clock.h"
#include "platform/dos_files.h"
#include "platform/ems.h"
#include "platform/environment.h"
#include "platform/memory.h"
#include "platform/internal/terminal.h"
#include "platform/video.h"

namespace platform {

void platformStart(int argc, char** argv, char** envp) {
    static bool started = false;
    if (started) return;
    started = true;
    initConventionalMemory();
    initDrives();
    initEnvironment(argc, argv, envp);
    initClock();
    initVideo();
    initTerminal();
    initExpandedMemory();
}

} // namespace platform
