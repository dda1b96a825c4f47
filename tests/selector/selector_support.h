// Shared set-up of the selector's tests: the platform and screen started as the program
// starts them, a temporary directory mounted as drive D:, the file prompt's options, and
// reading video memory back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/prompts.h"
#include "platform/dosfs/dos_files.h"
#include "platform/memory/memory.h"
#include "platform/terminal/internal/test_hooks.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/mouse.h"
#include "platform/terminal/video.h"
#include "screen/line_editor.h"
#include "screen/screenkit.h"
#include "screen/video_cells.h"
#include "selector/file_selector.h"
#include "selector/options.h"
#include "support/screen_start.h"
#include "support/temp_dir.h"

inline void startSelectorForTests() {
    static bool screenReady = false;
    if (!screenReady) {
        screenReady = true;
        startScreenForTests(TestMouse::present);
        initLineEditor();
    }
    initFileSelector();
}

// What the file-name prompt sets before it calls the selector, with the box's top row.
inline void usePromptOptions(int top = 6) { setSelectorForFilePrompt(top - 2); }

// A fresh temporary directory as drive D:, its root the current directory, so that every
// DOS path of a test names its own files only.
struct DriveD {
    TempDir dir;
    DriveD() {
        startPlatformForTests(); // before the drives are set up, not after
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
    void directory(const std::string& name) const {
        std::filesystem::create_directories(dir / name);
    }
};

// Takes heap blocks until the largest free one is below a size; gives them back at the end.
struct HeapFiller {
    std::vector<void*> blocks;
    void fillBelow(std::uint32_t bytes) {
        while (platform::heapMaxAvail() >= bytes) {
            std::uint32_t m = platform::heapMaxAvail();
            void* block = platform::heapAllocate(m > bytes + 4096 ? m - bytes : 16);
            if (!block) break;
            blocks.push_back(block);
        }
    }
    void release() {
        for (void* block : blocks)
            platform::heapFree(block);
        blocks.clear();
    }
    ~HeapFiller() { release(); }
};

// Bytes of a copy of the whole screen.
inline std::uint32_t screenCopyBytes() { return std::uint32_t(screen::screenRows()) * 160; }

inline void feedKeys(const std::string& keys) { platform::feedInput(keys.data(), keys.size()); }

// Keys as a terminal sends them.
namespace keys {
inline const std::string down = "\x1b[B", up = "\x1b[A", right = "\x1b[C", left = "\x1b[D";
inline const std::string home = "\x1b[H", end = "\x1b[F";
inline const std::string ctrlHome = "\x1b[1;5H", ctrlEnd = "\x1b[1;5F";
inline const std::string pgUp = "\x1b[5~", pgDn = "\x1b[6~";
inline const std::string f1 = "\x1bOP", enter = "\r";
inline const std::string altZ = "\x1bz",
                         altB = "\x1b"
                                "b",
                         altC = "\x1b"
                                "c",
                         altD = "\x1b"
                                "d";
inline const std::string altN = "\x1bn",
                         altE = "\x1b"
                                "e",
                         altS = "\x1bs", altT = "\x1bt";
inline const std::string altO = "\x1bo";
} // namespace keys

// Mouse reports in SGR form. The driver moves the pointer by the distance between two
// reports, so every report starts from the column of the one before it.
namespace mouse {
inline int& lastColumn() {
    static int column = 41;
    return column;
}
inline std::string report(int code, int column, char end = 'M') {
    return "\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";13" + end;
}
inline std::string sideways(int columns) {
    std::string first = report(35, lastColumn());
    lastColumn() += columns;
    return first + report(35, lastColumn());
}
inline std::string right() { return sideways(5); } // beyond the column threshold of 3
inline std::string left() { return sideways(-5); }
inline std::string wheelDown() { return report(65, lastColumn()); }
inline std::string wheelUp() { return report(64, lastColumn()); }
// A button is seen while it is held: its press must be the last input fed, and its
// release is fed once the press has been taken.
inline std::string leftPress() { return report(0, lastColumn()); }
inline std::string leftRelease() { return report(0, lastColumn(), 'm'); }
inline std::string rightPress() { return report(2, lastColumn()); }
inline std::string rightRelease() { return report(2, lastColumn(), 'm'); }
} // namespace mouse

struct SelectorRun {
    std::string result;
    std::uint16_t code = 0xFFFF;
};

using Bursts = std::vector<std::string>;

// A key n times, and one run of keys after another.
inline Bursts times(int n, const std::string& key) { return Bursts(std::size_t(n), key); }
inline Bursts operator+(Bursts a, const Bursts& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Feeds the keys (each string its own burst, so that a lone Esc stays a key) and runs the
// selector until it ends; when the keys run out the keyboard gives Esc.
inline SelectorRun runSelector(const Bursts& bursts, std::string_view mask = "*.*") {
    for (const std::string& burst : bursts)
        feedKeys(burst);
    SelectorRun run;
    run.result = FileSelector(mask, run.code).str();
    return run;
}

// n files F001.TXT ... in the root of drive D:, in reading order.
inline std::string numberedName(int n) {
    std::string digits = std::to_string(n);
    return "F" + std::string(3 - std::min<std::size_t>(3, digits.size()), '0') + digits + ".TXT";
}
inline void numberedFiles(const DriveD& d, int count) {
    for (int n = 1; n <= count; ++n)
        d.file(numberedName(n));
}

// The cell text of an entry in the short layout.
inline std::string shortCell(const std::string& name) {
    return " " + name + std::string(12 - name.size(), ' ') + " ";
}

using video_cells::attrAt;
using video_cells::charAt;
using video_cells::textAt;

// The prompt's box on a screen of dots over a fresh drive D:, left as the selector drew
// it (restoreScreen off) so that its last picture can be read back.
class PromptBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        startSelectorForTests();
        usePromptOptions(6);
        selectorOptions().restoreScreen = false;
        video_cells::fillVideo('.', 0x07);
    }
    DriveD d;
};
