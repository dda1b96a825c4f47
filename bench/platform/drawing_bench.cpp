// What drawing by difference costs in bytes sent to the terminal, against a naive full
// redraw that writes all 2000 cells of an 80 x 25 screen with their colours; and how
// long working out the difference takes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/dosfs/cp437.h"
#include "platform/terminal/screen_render.h"
#include "platform/terminal/video.h"

using namespace platform;

namespace {

constexpr int rows = 25;
using Cells = std::vector<std::uint16_t>;

// Each cell holds its colour attribute in the high byte and its character in the low one: 0x0720
// is a space (0x20) under attribute 0x07.
Cells blankScreen() { return Cells(rows * screenColumns, 0x0720); }

// Column and row count from 1, so column 3 of row 10 is index 9 * 80 + 2 = 722. Nothing clips the
// text: it must end inside the row or it runs on into the next. The cast to an unsigned byte keeps
// frame characters such as 0xBA from sign-extending over the attribute.
void put(Cells& s, int column, int row, std::uint8_t attr, std::string_view text) {
    for (char c : text) s[std::size_t((row - 1) * screenColumns + column++ - 1)] = std::uint16_t(attr << 8 | std::uint8_t(c));
}

// A full-screen double frame on blue with a file list in five columns; one entry of 14
// cells highlighted.
Cells selectorScreen(int highlightedRow) {
    Cells s = blankScreen();
    for (int row = 1; row <= rows; ++row) {
        std::string line(80, ' ');
        line[0] = line[79] = '\xBA';
        if (row == 1 || row == rows) {
            line.assign(80, '\xCD');
            line[0] = row == 1 ? '\xC9' : '\xC8';
            line[79] = row == 1 ? '\xBB' : '\xBC';
        }
        put(s, 1, row, 0x1F, line);
    }
    // Columns 3, 18, 33, 48 and 63 over 20 rows give 100 entries, written over the blue interior.
    for (int row = 3; row <= 22; ++row)
        for (int column = 3; column < 78; column += 15) put(s, column, row, 0x1B, " FILE" + std::to_string(row) + ".ZIP ");
    for (int column = 3; column < 17; ++column) {
        std::uint16_t& cell = s[std::size_t((highlightedRow - 1) * screenColumns + column - 1)];
        // Only the attribute is replaced; the character already in the cell stays.
        cell = std::uint16_t(0x7000 | (cell & 0xFF));
    }
    return s;
}

// The pen counts rows and columns from 0, unlike put.
TerminalPen clearedPen() {
    TerminalPen pen;
    pen.row = pen.column = 0;
    pen.sgrKnown = true;
    return pen;
}

// Every cell with its own colour sequence, every row placed.
std::size_t naiveBytes(const Cells& s) {
    std::string out;
    for (int r = 0; r < rows; ++r) {
        TerminalPen pen;
        appendMove(r, 0, pen, out);
        for (int c = 0; c < screenColumns; ++c) {
            std::uint16_t cell = s[std::size_t(r * screenColumns + c)];
            // Forgetting the colour before each cell makes appendSgr write it again even when the
            // neighbour has the same one.
            pen.sgrKnown = false;
            appendSgr(sgrForAttribute(std::uint8_t(cell >> 8), true), pen, out);
            appendCp437AsUtf8(out, std::uint8_t(cell & 0xFF));
        }
    }
    return out.size();
}

void report(benchmark::State& state, std::size_t bytes, std::size_t naive) {
    state.counters["bytes"] = double(bytes);
    state.counters["naive_bytes"] = double(naive);
    state.counters["ratio"] = double(bytes) / double(naive);
}

void HighlightMovedOnUnchangedScreen(benchmark::State& state) {
    // The two screens differ in 28 cells: 14 on row 10 lose the highlight and 14 on row 11 gain
    // it.
    Cells before = selectorScreen(10), after = selectorScreen(11);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new pen each time, so that every iteration starts from the same cursor position and
        // yields the same bytes.
        TerminalPen pen = clearedPen();
        pen.row = 9;   // where the last drawing left it
        pen.column = 17;
        std::string out;
        renderDifference(before.data(), after.data(), rows, TerminalView{}, pen, out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    report(state, bytes, naiveBytes(after));
}
BENCHMARK(HighlightMovedOnUnchangedScreen);

void FullScreenBoxOnClearedTerminal(benchmark::State& state) {
    Cells blank = blankScreen(), box = selectorScreen(10);
    std::size_t bytes = 0;
    for (auto _ : state) {
        TerminalPen pen = clearedPen();
        std::string out;
        // All 2000 cells differ here, since even the blanks inside the box change attribute from
        // 0x07 to 0x1F.
        renderDifference(blank.data(), box.data(), rows, TerminalView{}, pen, out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    report(state, bytes, naiveBytes(box));
}
BENCHMARK(FullScreenBoxOnClearedTerminal);

void UnchangedScreen(benchmark::State& state) {
    Cells screen = selectorScreen(10);
    for (auto _ : state) {
        TerminalPen pen = clearedPen();
        std::string out;
        // The same buffer on both sides leaves no difference to draw, so this times the comparison
        // alone and reports no byte counts.
        renderDifference(screen.data(), screen.data(), rows, TerminalView{}, pen, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(UnchangedScreen);

} // namespace

BENCHMARK_MAIN();
