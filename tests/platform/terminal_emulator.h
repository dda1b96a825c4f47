// Just enough of a terminal to replay what the renderer sends: cursor moves, SGR,
// clearing, UTF-8 text and the wait at the last column before wrapping.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dosfs/cp437.h"
#include "platform/terminal/screen_render.h"

// Replays a byte stream on a grid of cells, so that a test can ask what a terminal would show.
// feed splits the stream into control sequences, control characters and UTF-8 text; csi moves the
// cursor, clears, or passes attributes to rendition; put stores a character with the rendition
// then in force. Unsupported bytes, attributes and final letters are collected in unknown, which a
// test should find empty before it relies on the cells.
struct EmulatedCell {
    char32_t ch = U' ';
    platform::SgrState sgr;
};

struct TerminalEmulator {
    int rows, columns;
    std::vector<EmulatedCell> cells;
    int row = 0, column = 0;
    // Set after a character is written in the last column: the cursor stays there, and the next
    // character wraps first.
    bool wrapPending = false;
    platform::SgrState sgr;
    bool cursorVisible = true;
    int cursorStyle = 0;
    std::string unknown;   // sequences it did not understand

    TerminalEmulator(int r, int c) : rows(r), columns(c), cells(std::size_t(r * c)) {}

    EmulatedCell& at(int r, int c) { return cells[std::size_t(r * columns + c)]; }

    void feed(std::string_view s) {
        std::size_t i = 0;
        while (i < s.size()) {
            unsigned char b = static_cast<unsigned char>(s[i]);
            if (b == 0x1b && i + 1 < s.size() && s[i + 1] == '[') {
                std::size_t j = i + 2;
                while (j < s.size() && !(s[j] >= 0x40 && s[j] <= 0x7e)) ++j;
                csi(s.substr(i + 2, j - i - 2), s[j]);
                i = j + 1;
            } else if (b == '\r') {
                column = 0;
                wrapPending = false;
                ++i;
            } else if (b == '\n') {
                // On the last row the cursor stays and nothing scrolls.
                if (row + 1 < rows) ++row;
                wrapPending = false;
                ++i;
            } else if (b == '\a') {
                ++i;
            } else {
                platform::Utf8Char c = platform::firstUtf8Char(s.substr(i));
                if (c.length == 0) {
                    unknown += "byte ";
                    ++i;
                    continue;
                }
                put(c.codePoint);
                i += c.length;
            }
        }
    }

    void put(char32_t ch) {
        // On 80 columns the 80th character leaves the cursor at column 79; only the 81st moves it
        // to column 0 of the next row.
        if (wrapPending) {
            column = 0;
            if (row + 1 < rows) ++row;
            wrapPending = false;
        }
        at(row, column) = {ch, sgr};
        if (column + 1 < columns) ++column;
        else wrapPending = true;
    }

    // The result has at least one element, so callers may read n[0]. "5;10" gives 5 and 10, ""
    // gives -1, and ";5" gives 0 and 5. Characters other than digits and semicolons are skipped.
    static std::vector<int> numbers(std::string_view p) {
        std::vector<int> n;
        int v = 0;
        bool any = false;
        for (char c : p) {
            if (c == ';') {
                n.push_back(any ? v : 0);
                v = 0;
                any = false;
            } else if (c >= '0' && c <= '9') {
                v = v * 10 + (c - '0');
                any = true;
            }
        }
        n.push_back(any ? v : -1);
        return n;
    }

    void csi(std::string_view p, char final) {
        std::vector<int> n = numbers(p);
        // A missing or zero parameter counts as 1, for positions and distances alike.
        int first = n[0] < 1 ? 1 : n[0];
        // Attributes, cursor style and modes leave the cursor alone, so a pending wrap survives
        // them; other sequences cancel it.
        wrapPending = wrapPending && (final == 'm' || final == 'q' || final == 'l' || final == 'h');
        switch (final) {
        case 'H':
            row = first - 1;
            column = (n.size() > 1 && n[1] > 0 ? n[1] : 1) - 1;
            break;
        case 'A': row -= first; break;
        case 'B': row += first; break;
        case 'C': column += first; break;
        case 'D': column -= first; break;
        case 'J':
            // Cleared cells take the current rendition, and the cursor keeps its place.
            for (EmulatedCell& c : cells) c = {U' ', sgr};
            break;
        case 'm': rendition(n); break;
        case 'q': cursorStyle = n[0] < 0 ? 0 : n[0]; break;
        case 'l':
        case 'h':
            if (p == "?25") cursorVisible = final == 'h';
            else unknown += std::string(p) + final + " ";
            break;
        default: unknown += std::string(p) + final + " ";
        }
        // A move past the edge is recorded instead of being clamped, so a wrong move by the
        // renderer becomes visible.
        if (row < 0 || row >= rows || column < 0 || column >= columns) unknown += "off the screen ";
    }

    void rendition(const std::vector<int>& n) {
        for (int v : n) {
            // Zero resets everything, and so does -1, which is how numbers reports the empty
            // parameter of a plain "\x1b[m".
            if (v <= 0) sgr = {};
            else if (v == 1) sgr.bold = true;
            else if (v == 22) sgr.bold = false;
            else if (v == 4) sgr.underline = true;
            else if (v == 24) sgr.underline = false;
            else if (v == 5) sgr.blink = true;
            else if (v == 25) sgr.blink = false;
            else if (v == 7) sgr.reverse = true;
            else if (v == 27) sgr.reverse = false;
            else if (v == 8) sgr.conceal = true;
            else if (v == 28) sgr.conceal = false;
            else if ((v >= 30 && v <= 37) || v == 39 || (v >= 90 && v <= 97)) sgr.foreground = std::uint8_t(v);
            else if ((v >= 40 && v <= 47) || v == 49) sgr.background = std::uint8_t(v);
            else unknown += "sgr " + std::to_string(v) + " ";
        }
    }
};
