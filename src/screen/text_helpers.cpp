// Fixed-width fields and small text helpers for list rows and input boxes.
#include <algorithm>

#include "screen/screenkit.h"

namespace screen {

std::string fitLeft(std::string_view text, std::uint8_t width, char fill) {
    std::string field(width, fill);
    field.replace(0, std::min<std::size_t>(text.size(), width), text.substr(0, width));
    return field;
}

// A text too long for the field keeps its start, not its end: a size column shows the
// leading digits of a number that does not fit. Kept as the program had it.
std::string fitRight(std::string_view text, std::uint8_t width, char fill) {
    if (text.size() > width) return std::string(text.substr(0, width));
    std::string field(width, fill);
    field.replace(width - text.size(), text.size(), text);
    return field;
}

std::string longText(std::int32_t number) { return std::to_string(number); }

} // namespace screen
