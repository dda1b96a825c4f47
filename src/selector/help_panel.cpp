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

std::string currentLine(const SelectorSession& s) {
    std::string line = " Current: ";
    if (s.sortKey >= 1 && s.sortKey <= 5) line += sortKeyWords[s.sortKey - 1];
    line += s.ascending ? " in ASCENDING order" : " in DESCENDING order";
    line += s.zoomed ? " (Zoomed) " : " (not zoomed) ";
    return line;
}

void putHelpLine(int left, int top, const HelpLine& line) {
    const FileSelectorOptions& o = selectorOptions();
    int row = top + line.rowOffset;
    screen::putTextColored(left + 4, row, o.keyFg, o.frameBg, line.label);
    screen::putTextColored(left + 7 + int(line.label.size()), row, o.frameFg, o.frameBg, line.text);
}

} // namespace

void drawHelpPanel(const SelectorSession& s) {
    const FileSelectorOptions& o = selectorOptions();
    int rows = screen::screenRows();
    int h = popUpLeft(s);
    int v = s.rowTop + panelHeight <= rows ? s.rowTop : (rows - panelHeight) / 2 - 1;
    int right = h + panelWidth; // the centred texts span h .. h + 55
    screen::drawPanel(h, v, h + panelWidth - 1, v + panelHeight - 1, o.frameFg, o.frameBg, 1);
    screen::putTextCentered(h, right, v + 13, o.keyFg, o.frameBg, currentLine(s));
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

void helpPanel(const SelectorSession& s) {
    std::uint16_t* copy = takeScreenCopy();
    if (!copy) return;
    drawHelpPanel(s);
    screen::waitInput();
    putScreenCopy(copy);
    releaseScreenCopy(copy);
}
