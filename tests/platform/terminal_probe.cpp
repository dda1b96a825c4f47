// A small program that drives the screen, keyboard and terminal code as the real program
// does, for the tests that need a process of their own: a transcript on a pipe, a
// pseudo-terminal, signals, tmux.
//   terminal_probe transcript   writes, scrolls, clears and ends
//   terminal_probe wait         draws a screen and waits for keys until 'q' or the end
//   terminal_probe keys FILE    writes the code of every key to FILE until 'q'
//   terminal_probe child        gives the terminal to a shell command and takes it back
//   terminal_probe lines        reads lines of at most 10 characters until the input ends,
//                               then waits 100 s (scaled) and sounds a tone
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "terminal.h"
#include "platform/video.h"

using namespace platform;

namespace {

void transcript() {
    writeLine("first");
    for (int i = 1; i <= 30; ++i) writeLine("line " + std::to_string(i));
    videoMemory()[24 * screenColumns] = 0x1F00 | 'X';   // written straight into video memory
    textBackground(1);
    clrScr();
    setTextAttr(startupAttribute());
    writeLine("\xFE done");
    gotoXY(1, 4);
    write("box \xC9\xCD\xBB   ");
}

void boxScreen() {
    textColor(15);
    textBackground(1);
    gotoXY(10, 5);
    write("\xC9\xCD\xCD\xCD\xCD\xBB");
    gotoXY(10, 6);
    write("\xBA wait\xBA");
    gotoXY(10, 7);
    write("\xC8\xCD\xCD\xCD\xCD\xBC");
    setTextAttr(startupAttribute());
    gotoXY(1, 9);
    write("ready");
}

// Reads keys and the mouse, as the file menu does: with mouse reporting on.
void waitForKeys() {
    boxScreen();
    mouseTracking(true);
    while (!inputEnded() && readKey() != 'q') {
    }
}

void recordKeys(const char* path) {
    FILE* out = std::fopen(path, "w");
    if (!out) return;
    std::fprintf(out, "mouse %d\n", mouseReset() == 0xFFFF ? 1 : 0);
    std::fflush(out);
    mouseTracking(true);
    gotoXY(1, 1);
    write("keys");
    for (;;) {
        std::uint8_t key = readKey();
        std::fprintf(out, "%d\n", key);
        std::fflush(out);
        if (key == 'q' || inputEnded()) break;
    }
    std::fclose(out);
}

void runChild() {
    boxScreen();
    refreshScreen();
    releaseTerminal();
    int status = std::system("stty -a > probe-child-stty.txt");
    reclaimTerminal();
    gotoXY(1, 10);
    write(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "child ok" : "child failed");
    while (!inputEnded() && readKey() != 'q') {
    }
}

void readLines() {
    while (std::optional<std::string> line = readLine(10)) writeLine("got [" + *line + "]");
    write("end");
    delay(100000);
    sound(100);
    noSound();
}

} // namespace

int main(int argc, char** argv) {
    initVideo();
    initTerminal();
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "transcript") transcript();
    if (mode == "wait") waitForKeys();
    if (mode == "keys" && argc > 2) recordKeys(argv[2]);
    if (mode == "child") runChild();
    if (mode == "lines") readLines();
    finishTerminal();
    return 0;
}
