// The file selector's block of settings. It lives in the data segment for the whole
// run; callers set fields before calling FileSelector, the selector only reads them.
#pragma once

#include <cstdint>

#include "platform/dosfs/dos_files.h"
#include "selector/sort.h"

struct FileSelectorOptions {
    std::int16_t preferredLeft = 0; // outside 1..80 centres the box
    std::int16_t preferredTop = 0;  // outside 1..(rows - 2) row 5 is used
    std::int16_t preferredRows = 0; // outside 1..23 gives 8
    // Search attributes; the volume-label bit takes no part.
    std::uint8_t attrMask =
        platform::attrReadOnly | platform::attrDirectory | platform::attrArchive;
    std::uint8_t frameStyle = 1; // 0..4; 5..9 is style 0..4 with a shadow
    bool allowEscape = true;
    bool startLong = true;
    std::uint8_t shortColumns = 5;
    bool showHeader = true;
    bool restoreScreen = true;
    bool allowHelp = true;
    bool allowLayoutToggle = true;
    bool allowZoom = true;
    std::int16_t zoomBottomRow = 25;
    bool allowSorting = true;
    SortKey startSortKey = sortDos;
    std::uint8_t startAscending = 1; // 1 ascending, anything else descending
    bool showDirectories = true;
    bool selectDirectories = false;
    bool allowTyping = true;

    // Colour numbers 0..15; defaults by adapter (setSelectorColours).
    std::uint8_t frameFg = 7;
    std::uint8_t frameBg = 1;
    std::uint8_t keyFg = 14;
    std::uint8_t listBg = 0;
    std::uint8_t fileFg = 15;
    std::uint8_t dirFg = 14;
    std::uint8_t cursorFg = 0;
    std::uint8_t cursorBg = 3;
};

// The start-up defaults, with the colours for a colour or a monochrome screen.
FileSelectorOptions defaultSelectorOptions(bool colorScreen);

// Start-up, after detectScreen and detectMouse: places the options in the data
// segment with their defaults and sets the mouse's column threshold to 3, so that a
// small sideways movement does not move the highlight.
void initFileSelector();

// The options placed by initFileSelector (which must have run).
FileSelectorOptions& selectorOptions();
