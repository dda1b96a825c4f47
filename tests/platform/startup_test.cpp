// The start of the process: standard streams that were closed are opened on /dev/null
// before anything else is opened, so no file of the program's own becomes one of them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/process/startup.h"

using namespace platform;

namespace {

bool isDevNull(int fd) {
    struct stat st {
    }, null{};
    return fstat(fd, &st) == 0 && stat("/dev/null", &null) == 0 && S_ISCHR(st.st_mode) &&
           st.st_rdev == null.st_rdev;
}

void startAsTheProgramDoes() {
    static char name[] = "pakpost";
    static char* argv[] = {name, nullptr};
    setenv("PAKPOST_EMS", "1024", 1);
    platformStart(1, argv, environ);
}

} // namespace

TEST(StartupDeathTest, ClosedStandardStreamsAreOpenedOnDevNull) {
    struct Case {
        std::vector<int> closed;
    };
    const Case cases[] = {{{0}}, {{1}}, {{0, 2}}, {{0, 1, 2}}};
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                const int keep = dup(1);
                for (int fd : c.closed)
                    close(fd);
                openClosedStandardStreams();
                for (int fd : c.closed)
                    if (!isDevNull(fd)) std::_Exit(10 + fd);
                // The streams left open are the same as before.
                if (std::find(c.closed.begin(), c.closed.end(), 1) == c.closed.end() &&
                    isDevNull(1))
                    std::_Exit(20);
                // The next file the program opens is no standard stream.
                const int next = open("/dev/zero", O_RDONLY);
                std::_Exit(next > 2 && keep > 2 ? 0 : 30);
            },
            testing::ExitedWithCode(0), "");
    }
}

// The whole start-up, as the program makes it with its input closed: the expanded
// memory's descriptor is not standard input.
TEST(StartupDeathTest, TheStartUpOpensNothingOfItsOwnOnAClosedStream) {
    EXPECT_EXIT(
        {
            close(0);
            startAsTheProgramDoes();
            std::_Exit(isDevNull(0) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
