// What swapping costs: one whole runSwapped of a 600 KB image through EMS and through
// the swap file, beside the same child run without swapping, and the ratios.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "median.h"
#include "platform/dosfs/dos_files.h"
#include "platform/memory/memory.h"
#include "platform/process/exec.h"
#include "platform/process/startup.h"
#include "swapexec/swapexec.h"

extern char** environ;

namespace {

constexpr std::uint32_t imageBytes = 600 * 1024;
const char* child = "/bin/true";

enum Medium { none, ems, file };
double secondsPerRun[3] = {0, 0, 0};

void fillImage() {
    std::uint32_t used = std::uint32_t(platform::heapTop() - platform::imageStart());
    auto* p = static_cast<std::uint8_t*>(platform::heapAllocate(imageBytes - used - 16));
    for (std::uint32_t i = 0; i < imageBytes - used - 16; ++i)
        p[i] = std::uint8_t(i * 2654435761u >> 24);
}

// The framework calls each benchmark several times; the last call is the measured one,
// and its figure the median of its runs, so that a slow moment of a shared machine
// does not count.
template <class Run> void timed(benchmark::State& state, Medium medium, Run run) {
    std::vector<double> runs;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (run() != 0) state.SkipWithError("the child did not run");
        runs.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (!runs.empty()) secondsPerRun[medium] = median(runs);
}

void BM_RunWithoutSwapping(benchmark::State& state) {
    timed(state, none, [] { return platform::execProgram(child, ""); });
}

void swapped(benchmark::State& state, Medium medium) {
    installSwapExec();
    swapExec().emsAllowed = medium == ems;
    if (!reserveSwapSpace(platform::heapTop(), "12345678.SWP") ||
        swapExec().emsReserved != (medium == ems)) {
        state.SkipWithError("no room reserved");
        return;
    }
    state.counters["imageBytes"] = double(swapExec().swapBytes);
    // The vectors go back and come again around each run, as the callers do it and as
    // the run without swapping does inside execProgram.
    timed(state, medium, [] {
        platform::giveVectorsBack();
        std::uint16_t status = runSwapped(child, "");
        platform::takeVectorsAgain();
        return status;
    });
    releaseSwapSpace();
}

void BM_RunSwappedThroughEms(benchmark::State& state) { swapped(state, ems); }
void BM_RunSwappedThroughFile(benchmark::State& state) { swapped(state, file); }

BENCHMARK(BM_RunWithoutSwapping)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunSwappedThroughEms)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunSwappedThroughFile)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    platform::platformStart(argc, argv, environ);
    char dir[] = "/tmp/pakpost-bench-XXXXXX";
    if (!mkdtemp(dir) || platform::changeDirectory(platform::dosPathOfHost(dir)) != DosError::none)
        return 1;
    fillImage();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rmdir(dir);

    if (secondsPerRun[none] > 0) {
        std::printf("\nOne run of %s with a %u KB image, against the same run without swapping:\n",
                    child, imageBytes / 1024);
        if (secondsPerRun[ems] > 0)
            std::printf("  through EMS:       %.2f times\n",
                        secondsPerRun[ems] / secondsPerRun[none]);
        if (secondsPerRun[file] > 0)
            std::printf("  through the file:  %.2f times\n",
                        secondsPerRun[file] / secondsPerRun[none]);
    }
    return 0;
}
