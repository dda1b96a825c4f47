// The text of one entry in the short layout (the name in 12 columns) and in the long
// layout (name, size, date, time and attributes in 51 columns).
#include <string_view>

#include "screen/screenkit.h"
#include "selector/file_list.h"

namespace {

constexpr std::string_view monthNames[] = {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ",
                                           "Jul ", "Aug ", "Sep ", "Oct ", "Nov ", "Dec "};

std::string digits(int value, std::uint8_t width, char fill) {
    return screen::fitRight(screen::longText(value), width, fill);
}

std::string sizeColumn(const FileEntry& e) {
    // A number of more than 8 digits keeps its first 8: fitRight cuts the end.
    if (isDirectory(e.attr)) return screen::fitRight("<DIR>", 8, ' ');
    return digits(e.size, 8, ' ');
}

std::string dateColumns(std::uint32_t time) {
    int date = int(time >> 16);
    int year = (date >> 9) + 1980;
    int month = (date >> 5) & 15;
    int day = date & 31;
    std::string s;
    // A month outside 1..12 inserts nothing, and the rest of the line moves left.
    if (month >= 1 && month <= 12) s += monthNames[month - 1];
    s += digits(day, 2, '0');
    s += ',';
    s += screen::longText(year);
    return s;
}

std::string timeColumns(std::uint32_t time) {
    int hour = int(time >> 11) & 31;
    int minute = int(time >> 5) & 63;
    // Hours 0 to 12 show unchanged with "a": noon reads 12:00a, midnight 0:00a.
    bool afternoon = hour >= 13;
    std::string s = digits(afternoon ? hour - 12 : hour, 2, ' ');
    s += ':';
    s += digits(minute, 2, '0');
    s += afternoon ? 'p' : 'a';
    return s;
}

std::string attributeLetters(std::uint8_t attr) {
    std::string s;
    s += (attr & platform::attrReadOnly) ? 'R' : ' ';
    s += (attr & platform::attrHidden) ? 'H' : ' ';
    s += (attr & platform::attrSystem) ? 'S' : ' ';
    s += (attr & platform::attrArchive) ? 'A' : ' ';
    return s;
}

} // namespace

std::string entryText(const FileEntry& entry, bool longLayout) {
    std::string s = screen::fitLeft(entryName(entry), 12, ' ');
    if (!longLayout) return s;
    s += sizeColumn(entry);
    s += "    ";
    s += dateColumns(entry.time);
    s += "    ";
    s += timeColumns(entry.time);
    s += "  ";
    s += attributeLetters(entry.attr);
    return s;
}
