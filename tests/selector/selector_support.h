// Shared set-up of the selector's tests: the platform and screen started as the program
// starts them, a temporary directory mounted as drive D:, the file prompt's options, and
// reading video memory back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "dialogue/line_editor.h"
#include "platform/dos_files.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "screen/screenkit.h"
#include "screen/video_cells.h"
#include "selector/options.h"
#include "support/platform_start.h"
#include "support/temp_dir.h"

inline void startSelectorForTests() {
    startPlatformForTests();
    static bool screenReady = false;
    if (!screenReady) {
        screenReady = true;
        platform::video().mode = 3;
        screen::detectScreen();
        platform::mouseEnableForTests(true);
        screen::detectMouse();
        screen::initScreenStore();
        initLineEditor();
    }
    initFileSelector();
}

// What the file-name prompt sets before it calls the selector.
inline void usePromptOptions(int top = 6) {
    FileSelectorOptions& o = selectorOptions();
    o.preferredLeft = 5;
    o.preferredTop = std::int16_t(top);
    o.preferredRows = 15;
    o.frameStyle = 3;
    o.startLong = false;
    o.showHeader = false;
    o.attrMask = 0x31;
    o.shortColumns = 5;
    o.zoomBottomRow = 25;
}

// A fresh temporary directory as drive D:, its root the current directory, so that every
// DOS path of a test names its own files only.
struct DriveD {
    TempDir dir;
    DriveD() {
        setenv("PAKPOST_DRIVES", ("D=" + dir.str()).c_str(), 1);
        platform::initDrives();
        platform::changeDirectory("D:\\");
    }
    ~DriveD() {
        platform::setCurrentDrive('C');
        unsetenv("PAKPOST_DRIVES");
        platform::initDrives();
    }
    void file(const std::string& name, std::size_t bytes = 0) const {
        writeFile(dir / name, std::string(bytes, 'x'));
    }
    void directory(const std::string& name) const { std::filesystem::create_directories(dir / name); }
};

inline void feedKeys(const std::string& keys) { platform::feedInput(keys.data(), keys.size()); }

// Keys as a terminal sends them.
namespace keys {
inline const std::string down = "\x1b[B", up = "\x1b[A", right = "\x1b[C", left = "\x1b[D";
inline const std::string home = "\x1b[H", end = "\x1b[F";
inline const std::string ctrlHome = "\x1b[1;5H", ctrlEnd = "\x1b[1;5F";
inline const std::string pgUp = "\x1b[5~", pgDn = "\x1b[6~";
inline const std::string f1 = "\x1bOP", enter = "\r";
inline const std::string altZ = "\x1bz", altB = "\x1b" "b", altC = "\x1b" "c", altD = "\x1b" "d";
inline const std::string altN = "\x1bn", altE = "\x1b" "e", altS = "\x1bs", altT = "\x1bt";
inline const std::string altO = "\x1bo";
} // namespace keys

using video_cells::attrAt;
using video_cells::charAt;
using video_cells::textAt;
