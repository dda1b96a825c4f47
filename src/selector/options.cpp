#include "selector/options.h"

#include <type_traits>

#include "platform/memory/memory.h"
#include "screen/screenkit.h"

// The record lives in the data segment, which is swapped out byte for byte.
static_assert(std::is_trivially_copyable_v<FileSelectorOptions>);

namespace {

FileSelectorOptions* placedOptions = nullptr;

} // namespace

FileSelectorOptions defaultSelectorOptions(bool colorScreen) {
    FileSelectorOptions o;
    if (!colorScreen) {
        o.frameFg = 15;
        o.frameBg = 0;
        o.keyFg = 15;
        o.listBg = 0;
        o.fileFg = 15;
        o.dirFg = 7;
        o.cursorFg = 0;
        o.cursorBg = 7;
    }
    return o;
}

void initFileSelector() {
    // A second start-up (test programs) reuses the record already placed.
    if (!placedOptions) placedOptions = platform::placeInDataSegment<FileSelectorOptions>();
    *placedOptions = defaultSelectorOptions(screen::screenState().colorScreen);
    screen::inputState().mouseColumnThreshold = 3;
}

FileSelectorOptions& selectorOptions() { return *placedOptions; }
