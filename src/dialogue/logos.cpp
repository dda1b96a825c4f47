#include "dialogue/logos.h"

#include <string_view>

namespace {

// Drawn with stand-ins so the letters can be read here: X full block, ^ upper half,
// [ left half, ] right half.
constexpr std::string_view titleArt[3] = {
    "X^^^X X^^^X X ]^  X^^^X X^^^X X^^^^ ^^X^^",
    "X^^^^ X^^^X X^X   X^^^^ X   X ^^^^X   X  ",
    "^     ^   ^ ^  ^^ ^     ^^^^^ ^^^^^   ^  ",
};

constexpr std::string_view endArt[3] = {
    "X ]^ X^^^X X^^X  X^^^X X    ^^X^^   X^^^^ X^^^X X^^^ ^^X^^",
    "X^X  X   X X^^^X X^^^X X      X     ^^^^X X   X X^^    X",
    "^  ^ ^^^^^ ^^^^^ ^   ^ ^^^^   ^     ^^^^^ ^^^^^ ^      ^",
};

char blockCharacter(char standIn) {
    switch (standIn) {
    case 'X': return '\xDB';
    case '^': return '\xDF';
    case '[': return '\xDD';
    case ']': return '\xDE';
    default: return standIn;
    }
}

std::string blockText(std::string_view art) {
    std::string text;
    for (char c : art)
        text += blockCharacter(c);
    return text;
}

} // namespace

std::string titleLogoRow(int row) { return blockText(titleArt[row - 1]); }

std::string endLogoRow(int row) { return blockText(endArt[row - 1]); }
