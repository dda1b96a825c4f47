// Blank areas, frames and horizontal rules, all drawn through putText.
#include <algorithm>
#include <array>

#include "screen/screenkit.h"

namespace screen {

namespace {

constexpr std::array<FrameStyle, 5> frameStyles = {{
    {' ', ' ', ' ', ' ', ' ', ' '},
    {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'},
    {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'},
    {'\xD6', '\xB7', '\xD3', '\xBD', '\xC4', '\xBA'},
    {'\xD5', '\xB8', '\xD4', '\xBE', '\xCD', '\xB3'},
}};

// Styles 0 to 9 by table (5 is its own character); any other number is the character.
constexpr std::array<char, 10> ruleCharacters = {
    ' ', '\xC4', '\xCD', '\xC4', '\xCD', '\x05', '\xC4', '\xCD', '\xC4', '\xCD',
};

char ruleCharacter(std::uint16_t style) {
    if (style < ruleCharacters.size()) return ruleCharacters[style];
    return char(style & 0xFF);
}

// A corner, the run between the corners, and the other corner.
void frameEdge(int left, int right, int row, std::uint8_t attribute, char first, char run,
               char last) {
    putText(left, row, attribute, std::string(1, first));
    putText(left + 1, row, attribute, fillString(std::uint8_t(right - left - 1), run));
    putText(right, row, attribute, std::string(1, last));
}

} // namespace

FrameStyle frameStyle(std::uint16_t style) {
    if (style < frameStyles.size()) return frameStyles[style];
    char c = char(style & 0xFF);
    return {c, c, c, c, c, c};
}

void blankArea(int left, int top, int right, int bottom, std::uint8_t foreground,
               std::uint8_t background) {
    right = std::min(right, 80);
    if (top > bottom) return;
    std::uint8_t attribute = makeAttribute(foreground, background);
    std::string blanks = fillString(std::uint8_t(right - left + 1), ' ');
    for (int row = top; row <= bottom; ++row) putText(left, row, attribute, blanks);
}

// The runs go through fillString, so a frame whose right column is its left one still
// gets one horizontal character after the corner, as the program drew it.
void drawBorder(int left, int top, int right, int bottom, std::uint8_t foreground,
                std::uint8_t background, std::uint16_t style) {
    FrameStyle frame = frameStyle(style);
    std::uint8_t attribute = makeAttribute(foreground, background);
    frameEdge(left, right, top, attribute, frame.topLeft, frame.horizontal, frame.topRight);
    std::string side(1, frame.vertical);
    for (int row = top + 1; row <= bottom - 1; ++row) {
        putText(left, row, attribute, side);
        putText(right, row, attribute, side);
    }
    frameEdge(left, right, bottom, attribute, frame.bottomLeft, frame.horizontal,
              frame.bottomRight);
}

void drawPanel(int left, int top, int right, int bottom, std::uint8_t foreground,
               std::uint8_t background, std::uint16_t style) {
    drawBorder(left, top, right, bottom, foreground, background, style);
    blankArea(left + 1, top + 1, right - 1, bottom - 1, foreground, background);
}

void drawRule(int left, int right, int row, std::uint8_t foreground, std::uint8_t background,
              std::uint16_t style) {
    int from = std::min(left, right);
    int to = std::max(left, right);
    putTextColored(from, row, foreground, background,
                   fillString(std::uint8_t(to - from + 1), ruleCharacter(style)));
}

} // namespace screen
