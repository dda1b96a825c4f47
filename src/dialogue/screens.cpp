/*
 * Draws the screens around a job and turns measured memory, disk space and time into their text.
 * Boxes and texts are placed by absolute column and row through two small helpers, while report
 * lines follow the cursor. The drawing functions share the console's cursor and current colours,
 * so the order of calls matters: a box blanks its inside and must come before its texts, and
 * colours have to be set again after it.
 */
#include "dialogue/screens.h"

#include <string>

#include "dialogue/logos.h"
#include "job/report.h"
#include "job/settings.h"
#include "job/text_utils.h"
#include "platform/dosfs/dos_files.h"
#include "platform/memory/memory.h"
#include "platform/process/exit.h"
#include "platform/terminal/console.h"
#include "platform/terminal/video.h"
#include "screen/screenkit.h"

namespace {

// The boxes of these screens know two styles: 2 is double-lined, 3 double across and
// single down (the screen kit's style 4).
screen::FrameStyle boxStyle(int style) { return screen::frameStyle(style == 3 ? 4 : 2); }

constexpr std::string_view helpLines[] = {
    "Dit programma is voor het uploaden van prg's en texten naar een",
    "Packet bbs (FBB) of een ander packet station...",
    "",
    "Gebruik : PAKPOST [bestandsnaam] [optie's]",
    "",
    "[bestandsnaam]     Naam van het te uploaden bestand.",
    "",
    "[optie's]  Optie's zijn : ",
    "                /?           = Toon deze help tekst.",
    "                <CALL>       = Call van doel station",
    "                <BBS>        = Het Doel BBS",
    "                <SPLIT-SIZE> = De grote van de 7pl stukken",
    "                <TYPE>       = Bericht type  B/P",
    "",
    " VB:  PAKPOST program.arj PA0ABC PI8XYZ 10000 P ",
    "",
};

// The rows the end screen takes below its end line: the box and the two rows after it,
// up to the row the cursor is left on.
constexpr int endScreenRows = 11;

void setColours(std::uint8_t colour, std::uint8_t background) {
    platform::textColor(colour);
    platform::textBackground(background);
}

// Uses whatever colours are current and leaves the cursor behind the text, unlike printAt, which
// sets and resets colours.
void writeAt(int column, int row, std::string_view text) {
    platform::gotoXY(column, row);
    platform::write(text);
}

// Ends one more line and returns the row below the end line. Near the bottom of the
// screen it scrolls instead, so far that the end box and the row left for the cursor fit.
int endBoxRow() {
    // With 25 rows and the cursor on row 20, excess is 20 + 11 - 25 = 6. Six line ends on the
    // bottom row scroll the picture up by 6, and the box starts at row 14, which leaves row 25 for
    // the cursor.
    int row = platform::whereY();
    int excess = row + endScreenRows - platform::videoRows();
    if (excess <= 0) {
        platform::writeLine();
        return row;
    }
    // A line end scrolls only from the bottom row; higher up it would just move the cursor.
    platform::gotoXY(1, platform::videoRows());
    for (int i = 0; i < excess; ++i)
        platform::writeLine();
    return row - excess;
}

} // namespace

void printAt(int column, int row, std::uint8_t colour, std::uint8_t background,
             std::string_view text) {
    setColours(colour, background);
    writeAt(column, row, text);
    platform::setTextAttr(platform::startupAttribute());
}

void printBox(int left, int top, int right, int bottom, std::uint8_t colour,
              std::uint8_t background, int style) {
    screen::FrameStyle frame = boxStyle(style);
    // The columns between the two sides: 17 to 63 gives 45. right must be greater than left, since
    // a count of -1 would become a huge unsigned size.
    std::size_t inside = std::size_t(right - left - 1);
    setColours(colour, background);
    writeAt(left, top, frame.topLeft + std::string(inside, frame.horizontal) + frame.topRight);
    // Runs through the bottom row as well, which the bottom edge then overwrites.
    for (int row = top + 1; row <= bottom; ++row)
        writeAt(left, row, frame.vertical + std::string(inside, ' ') + frame.vertical);
    writeAt(left, bottom,
            frame.bottomLeft + std::string(inside, frame.horizontal) + frame.bottomRight);
    platform::setTextAttr(platform::startupAttribute());
}

void showTitleScreen() {
    printBox(17, 4, 63, 14, 0, 1, 3);
    for (int row = 1; row <= 3; ++row)
        printAt(19, 5 + row, 11, 1, titleLogoRow(row));
    printAt(38, 10, 7, 1, versionText);
    printAt(28, 12, 15, 1, makerTag);
    // printAt left the start-up attribute set; the report lines that follow are to be grey on
    // black.
    setColours(7, 0);
}

void printBanner() { platform::writeLine(std::string(programName) + "  " + versionText); }

// Whole kilobytes, the remainder dropped: 655360 bytes give 640, padded to 7 characters.
std::string memoryText(std::uint32_t heapFreeBytes) {
    return rightAligned(std::to_string(heapFreeBytes / 1024), 7);
}

std::string diskSpaceText(std::int32_t diskFreeBytes) {
    // 129435648 bytes are 123 whole megabytes; of the 126402 kilobytes in all, 123 * 1024 = 125952
    // are taken off, which leaves 450 and the text "123.450".
    std::int32_t megabytes = diskFreeBytes / 1048576;
    std::int32_t kilobytes = diskFreeBytes / 1024 - megabytes * 1024;
    return rightAligned(std::to_string(megabytes) + "." + std::to_string(kilobytes), 7);
}

void reportMemoryAndDisk() {
    reportLine("Memory     : " + memoryText(platform::heapMemAvail()) + " kB free");
    std::int32_t diskFree = platform::diskFree(0);
    reportLine("DiskSpace  : " + diskSpaceText(diskFree) + " kB free");
    if (diskFree < 100) reportLine("Warning disk is almost full !!  this can give problems...");
    platform::MemorySetting memory = platform::memorySetting();
    // Warns only when a nonzero size was asked for and a different one is in use.
    if (memory.asked != 0 && memory.asked != long(memory.used))
        reportLine("Warning : PAKPOST_MEMORY=" + std::to_string(memory.asked) +
                   " can not be given, using " + std::to_string(memory.used) + " kB");
}

void showHelp() {
    platform::clrScr();
    platform::writeLine();
    for (std::string_view line : helpLines)
        platform::writeLine(line);
    // Ends the program with exit code 0, which keeps the promise of [[noreturn]].
    platform::halt(0);
}

// A run that passes midnight counts the day in, so the time shown is never negative.
std::string elapsedText(std::int32_t startSeconds, std::int32_t endSeconds) {
    // From 23:59:50 (86390) to 00:00:20 (20) the difference is -86370, and one day added makes it
    // 30 seconds. Only a single midnight can be made up for, as both times count from the start of
    // a day.
    std::int32_t seconds = endSeconds - startSeconds;
    if (seconds < 0) seconds += 86400;
    std::int32_t hours = seconds / 3600;
    seconds -= hours * 3600;
    std::int32_t minutes = seconds / 60;
    seconds -= minutes * 60;
    return twoDigits(std::uint16_t(hours)) + ":" + twoDigits(std::uint16_t(minutes)) + ":" +
           twoDigits(std::uint16_t(seconds));
}

void showEndScreen() {
    setColours(7, 0);
    reportLine("The End... [" + elapsedText(startTime(), secondsSinceMidnight()) + "]");
    // Must follow the end line, because the box is placed from the row where that line left the
    // cursor.
    int row = endBoxRow();
    printBox(1, row, 79, row + 8, 0, 1, 2);
    // printBox has put the start-up attribute back, and writeAt sets no colours, so each group of
    // texts sets its own.
    setColours(15, 1);
    writeAt(30, row + 1, "This is was again a :");
    setColours(11, 1);
    for (int line = 1; line <= 3; ++line)
        writeAt(10, row + 2 + line, endLogoRow(line));
    setColours(15, 1);
    writeAt(37, row + 7, "Product");
    // Three rows below the box's bottom edge, the row endBoxRow made room for, so that later
    // output does not run into the box.
    platform::gotoXY(1, row + endScreenRows);
    setColours(7, 0);
    platform::setTextAttr(platform::startupAttribute());
}
