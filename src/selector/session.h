// The state of one FileSelector call; it lives only during the call.
#pragma once

#include <cstdint>

#include "platform/bounded_string.h"
#include "screen/screenkit.h"
#include "selector/file_list.h"

struct SelectorSession {
    String80 mask;     // as given or typed: drive, directory and pattern
    String80 startDir; // current directory of the current drive at the start
    String80 dir;      // the directory being listed, ending with "\"
    String80 pattern;  // the pattern within dir
    String80 result;   // the name to return

    FileList list;
    bool lowMemory = false; // a memory test failed; never cleared during the call

    int colLeft = 0, colRight = 0; // frame columns
    int rowTop = 0;                // top frame row
    int rowList = 0;               // rule under the header; rowTop without a header
    int rowBottom = 0;             // bottom frame row
    int pageRows = 0;              // list rows inside the box
    int savedRowBottom = 0;        // rowBottom as computed at the start, for leaving the zoom

    bool longLayout = false;
    int columns = 1; // entry columns: 1 in the long layout

    // 1-based numbers in the current order: first and last entry on the page, highlight.
    int firstShown = 1, lastShown = 0, current = 1;

    bool zoomed = false;
    std::uint8_t sortKey = 1;
    bool ascending = true;

    std::uint16_t* screenCopy = nullptr; // screen rows x 80 cells, in the heap
    screen::CursorInfo savedCursor{};

    std::uint16_t code = 0;
    bool loopEnded = false;
};
