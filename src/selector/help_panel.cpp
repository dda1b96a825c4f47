/*
 * Draws the help panel over the selector's box and takes it away again. helpPanel brackets the
 * drawing with a screen copy, so the cells under the panel come back without the selector
 * redrawing itself. drawHelpPanel reads the options afresh at each call and leaves out the keys
 * whose option is off, while the rows of the others stay where they are.
 */
#include "selector/help_panel.h"

#include <string>
#include <string_view>

#include "screen/screenkit.h"
#include "selector/geometry.h"
#include "selector/options.h"
#include "selector/screen_copy.h"
#include "selector/session.h"

namespace {

constexpr int panelWidth = 55;
constexpr int panelHeight = 14;

struct HelpLine {
    int rowOffset;
    std::string_view label;
    std::string_view text;
};

constexpr HelpLine sortLines[] = {
    {2, "Alt-D", "sort in native DOS order"},
    {3, "Alt-N", "sort alphabetically by file Name"},
    {4, "Alt-E", "sort alphabetically by file Extension"},
    {5, "Alt-S", "sort by file Size"},
    {6, "Alt-T", "sort by date/Time of file"},
    {7, "Alt-O", "sort in ascending or descending Order"},
};
constexpr HelpLine zoomLine = {9, "Alt-Z", "toggle long/short box size"};
constexpr HelpLine directoryLines[] = {
    {11, "Alt-C", "change to new drive/directory"},
    {12, "Alt-B", "backup to parent directory"},
};

constexpr std::string_view sortKeyWords[] = {" DOS", " NAME", " EXT", " SIZE", " TIME"};

std::string currentLine(const SelectorGeometry& g, const SelectorPage& p) {
    std::string line = " Current: ";
    // The words are indexed by sortKey - 1, so their order must follow the SortKey values; a key
    // outside 1..5 adds no word.
    if (p.sortKey >= 1 && p.sortKey <= 5) line += sortKeyWords[p.sortKey - 1];
    line += p.ascending ? " in ASCENDING order" : " in DESCENDING order";
    line += g.zoomed ? " (Zoomed) " : " (not zoomed) ";
    return line;
}

void putHelpLine(int left, int top, const HelpLine& line) {
    const FileSelectorOptions& o = selectorOptions();
    int row = top + line.rowOffset;
    screen::putTextColored(left + 4, row, o.keyFg, o.frameBg, line.label);
    // The text starts after the label plus a gap: a label of 5 characters covers left + 4 to left
    // + 8, the text begins at left + 12.
    screen::putTextColored(left + 7 + int(line.label.size()), row, o.frameFg, o.frameBg, line.text);
}

} // namespace

void drawHelpPanel(const SelectorGeometry& g, const SelectorPage& p) {
    const FileSelectorOptions& o = selectorOptions();
    int rows = screen::screenRows();
    int h = popUpLeft(g);
    // The panel starts level with the box if it has room below, otherwise it is centred. On 25
    // rows a box at row 11 keeps 11, one at row 12 gives (25 - 14) / 2 - 1 = 4.
    int v = g.rowTop + panelHeight <= rows ? g.rowTop : (rows - panelHeight) / 2 - 1;
    int right = h + panelWidth; // the centred texts span h .. h + 55
    screen::drawPanel(h, v, h + panelWidth - 1, v + panelHeight - 1, o.frameFg, o.frameBg, 1);
    screen::putTextCentered(h, right, v + 13, o.keyFg, o.frameBg, currentLine(g, p));
    if (o.allowSorting) {
        for (const HelpLine& line : sortLines)
            putHelpLine(h, v, line);
    } else {
        screen::putTextCentered(h, right, v + 3, o.frameFg, o.frameBg, "SORTING DISABLED");
    }
    if (o.allowZoom) putHelpLine(h, v, zoomLine);
    if (o.showDirectories)
        for (const HelpLine& line : directoryLines)
            putHelpLine(h, v, line);
    screen::putTextCentered(h, right, v, std::uint8_t(o.frameFg + 128), o.frameBg,
                            " press any key ... ");
}

void helpPanel(const SelectorGeometry& g, const SelectorPage& p) {
    std::uint16_t* copy = takeScreenCopy();
    // Without a copy the panel could not be removed, so it is not drawn.
    if (!copy) return;
    drawHelpPanel(g, p);
    screen::waitInput();
    putScreenCopy(copy);
    releaseScreenCopy(copy);
}
