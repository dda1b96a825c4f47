// The state of one FileSelector call; it lives only during the call. Its parts are
// passed on their own, so that a function's parameters show what it reads (const) and
// what it changes.
#pragma once

#include <cstdint>

#include "platform/bounded_string.h"
#include "screen/screenkit.h"
#include "selector/file_list.h"
#include "selector/sort.h"

// Where the box stands and how it is laid out.
struct SelectorGeometry {
    int colLeft = 0, colRight = 0; // frame columns
    int rowTop = 0;                // top frame row
    int rowList = 0;               // rule under the header; rowTop without a header
    int rowBottom = 0;             // bottom frame row
    int pageRows = 0;              // list rows inside the box
    int savedRowBottom = 0;        // rowBottom as computed at the start, for leaving the zoom

    bool longLayout = false;
    int columns = 1; // entry columns: 1 in the long layout
    bool zoomed = false;
};

// What the box lists, in which order, and which part of it is shown.
struct SelectorPage {
    String80 mask;     // as given or typed: drive, directory and pattern
    String80 startDir; // current directory of the current drive at the start
    String80 dir;      // the directory being listed, ending with "\"
    String80 pattern;  // the pattern within dir

    FileList list;
    bool lowMemory = false; // a memory test failed; never cleared during the call

    SortKey sortKey = sortDos;
    bool ascending = true;

    // 1-based numbers in the current order: first and last entry on the page, highlight.
    int firstShown = 1, lastShown = 0, current = 1;
};

// What the call gives back, and whether the key loop has ended.
struct SelectorResult {
    String80 name; // the name to return
    std::uint16_t code = 0;
    bool loopEnded = false;
};

struct SelectorSession {
    SelectorGeometry geometry;
    SelectorPage page;
    SelectorResult result;

    std::uint16_t* screenCopy = nullptr; // screen rows x 80 cells, in the heap
    screen::CursorInfo savedCursor{};
};
