// The whole encoder as a caller runs it: peak resident memory and time of one run on a 7.9 MB
// file at -sb 36000, for the bundled binary and for the same code with the C++ runtime loaded
// as a shared library. Each run is a child process; its figures come from wait4.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "child_run.h"
#include "median.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t sourceBytes = 7'900'000;
constexpr const char* partSize = "36000";
constexpr double goalPeakMegabytes = 2.0;

struct Figures {
    std::vector<double> seconds;
    std::vector<double> peakMegabytes;
};

struct Variant {
    const char* name;
    const char* path;
    Figures figures;
};

Variant variants[] = {
    {"bundled", ENCODER_PATH, {}},
    {"shared C++ runtime", SHARED_RUNTIME_ENCODER_PATH, {}}, // the same code otherwise
};

fs::path workDir;

void writeSource(const fs::path& path) {
    std::mt19937 generator(7);
    std::string bytes(sourceBytes, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
        std::exit(1);
    std::fclose(out);
}

// Each iteration runs both binaries, in turns first, so a busy machine weighs on both alike;
// the time the framework reports is the bundled one's.
void BM_BundledBesideSharedRuntime(benchmark::State& state) {
    const fs::path outDir = workDir / "parts";
    bool bundledFirst = true;
    for (auto _ : state) {
        double bundledSeconds = 0;
        for (int turn = 0; turn < 2; ++turn) {
            Variant& variant = variants[(turn == 0) == bundledFirst ? 0 : 1];
            fs::create_directory(outDir);
            const ChildRun run =
                runChild(variant.path, {(workDir / "source.bin").string(), "-sb", partSize},
                         outDir.string());
            fs::remove_all(outDir);
            if (!run.ok) {
                state.SkipWithError("the encoder failed");
                return;
            }
            variant.figures.seconds.push_back(run.seconds);
            variant.figures.peakMegabytes.push_back(static_cast<double>(run.peakKilobytes) / 1000);
            if (&variant == &variants[0]) bundledSeconds = run.seconds;
        }
        bundledFirst = !bundledFirst;
        state.SetIterationTime(bundledSeconds);
    }
    state.counters["peak_RSS_MB"] = variants[0].figures.peakMegabytes.back();
    state.counters["shared_runtime_peak_RSS_MB"] = variants[1].figures.peakMegabytes.back();
    state.counters["shared_runtime_ms"] = variants[1].figures.seconds.back() * 1000;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sourceBytes));
}
BENCHMARK(BM_BundledBesideSharedRuntime)
    ->Iterations(3)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void printSummary() {
    const Figures& bundled = variants[0].figures;
    const Figures& shared = variants[1].figures;
    if (bundled.seconds.empty() || shared.seconds.empty()) return;
    std::printf("\n7plus on a %zu-byte file at -sb %s, median of %zu runs each:\n", sourceBytes,
                partSize, bundled.seconds.size());
    std::printf("  %-20s %12s %10s\n", "", "peak RSS", "time");
    for (const Variant& v : variants)
        std::printf("  %-20s %9.2f MB %7.1f ms\n", v.name, median(v.figures.peakMegabytes),
                    median(v.figures.seconds) * 1000);
    std::printf("  %-20s %6s%.2f MB %10s\n", "goal", "<= ", goalPeakMegabytes, "");
    // Both run the same code, so this shows what linking the runtime in costs or saves.
    std::printf("  time, bundled / shared C++ runtime: %.2f (goal: no slower, 1.00 give or take"
                " the machine's noise)\n",
                median(bundled.seconds) / median(shared.seconds));
}

} // namespace

int main(int argc, char** argv) {
    char dir[] = "/tmp/pakpost-encoder-bench-XXXXXX";
    if (::mkdtemp(dir) == nullptr) return 1;
    workDir = dir;
    writeSource(workDir / "source.bin");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(workDir);
    printSummary();
    return 0;
}
