// What the file selector does most: redraw its box and list, and save and restore the
// whole screen around it.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/terminal/video.h"
#include "screen/screenkit.h"

namespace {

void prepare() {
    screen::detectScreen();
    screen::initScreenStore();
}

// One item is a whole page: the panel and 75 entries, 15 rows of five columns starting at 6, 20,
// 34, 48 and 62.
void BM_PanelAndListPage(benchmark::State& state) {
    prepare();
    const std::string entry = " ANTENNA_.ZIP  ";
    for (auto _ : state) {
        screen::drawPanel(5, 5, 76, 21, 15, 1, 2);
        for (int row = 6; row <= 20; ++row)
            for (int column = 6; column < 76; column += 14)
                screen::putTextColored(column, row, 14, 1, entry);
        benchmark::DoNotOptimize(platform::videoMemory()[0]);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PanelAndListPage);

void BM_WholeScreenOutAndBack(benchmark::State& state) {
    prepare();
    // A count of 16-bit cells, not bytes, as both copy calls below take it.
    const std::uint32_t cells = std::uint32_t(screen::screenRows()) * 80;
    std::vector<std::uint16_t> copy(cells);
    for (auto _ : state) {
        screen::copyFromScreen(screen::cellAddress(1, 1), copy.data(), cells);
        // Puts back the very cells just read, so the screen is the same at the start of each
        // iteration.
        screen::copyToScreen(copy.data(), screen::cellAddress(1, 1), cells);
        benchmark::DoNotOptimize(copy.data());
    }
    // Two bytes a cell, copied out and back: 25 rows would make 2000 cells and 8000 bytes an
    // iteration.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * cells * 2 * 2);
}
BENCHMARK(BM_WholeScreenOutAndBack);

} // namespace

BENCHMARK_MAIN();
