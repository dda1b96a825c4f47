// The upload file assembly alone: 255 parts of 36,000 bytes merged into one upload file,
// timed against a plain buffered copy of the same bytes in the same run, and the peak
// memory of the process after merging small parts and after merging large ones.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "job/part_files.h"
#include "job/settings.h"
#include "job/upload_file.h"
#include "median.h"
#include "platform/dosfs/dos_files.h"
#include "platform/terminal/console.h"
#include "support/platform_start.h"

namespace fs = std::filesystem;

namespace {

constexpr int partCount = 255;

// A part as the encoder writes it: lines of 69 characters of 8-bit text and LF.
std::string partText(std::size_t bytes, unsigned seed) {
    std::mt19937 generator(seed);
    std::string text;
    text.reserve(bytes);
    while (text.size() + 70 <= bytes) {
        for (int i = 0; i < 69; ++i)
            text += char(0x21 + generator() % 0xDB);
        text += '\n';
    }
    text += "/EX\n";
    return text;
}

struct Workbench {
    fs::path root;
    fs::path work, upload;
    std::size_t partBytes;

    // The parts are made afresh for every layout, so the bench holds none of them in memory.
    explicit Workbench(std::size_t bytes) : partBytes(bytes) {
        char pattern[] = "/tmp/pkbenchXXXXXX";
        root = mkdtemp(pattern);
        work = root / "work";
        upload = root / "upload.out";
        fs::create_directories(work);
    }
    ~Workbench() { fs::remove_all(root); }

    std::string partPath(int number) const {
        char name[16];
        std::snprintf(name, sizeof name, "file.p%02x", number);
        return (work / name).string();
    }

    void layOutParts() const {
        for (int i = 1; i <= partCount; ++i)
            std::ofstream(partPath(i), std::ios::binary) << partText(partBytes, unsigned(i));
        fs::remove(upload);
    }

    // What the job does, through the program's own text files.
    void assemble() const {
        JobSettings settings;
        settings.sourceFile = "C:\\HAM\\FILE.ZIP";
        settings.workDir = platform::dosPathOfHost(work.string());
        settings.outputFile = platform::dosPathOfHost(upload.string());
        settings.defaultSubject = "%N %P/%A %S";
        settings.messageType = "B";
        settings.splitSize = 36000;
        platform::gotoXY(1, 1); // keeps the report lines on the screen, never scrolling
        PartSet set;
        for (int i = 1; i <= partCount; ++i)
            set.names.push_back(numberedPartName("FILE", i));
        assembleParts(settings, set);
    }

    // The same bytes from the same files into one file, through stdio's buffers.
    void plainCopy() const {
        std::FILE* out = std::fopen(upload.string().c_str(), "wb");
        std::vector<char> buffer(4096);
        for (int i = 1; i <= partCount; ++i) {
            std::FILE* in = std::fopen(partPath(i).c_str(), "rb");
            for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;)
                std::fwrite(buffer.data(), 1, n, out);
            std::fclose(in);
            std::remove(partPath(i).c_str());
        }
        std::fclose(out);
    }
};

double secondsOf(void (Workbench::*step)() const, const Workbench& bench) {
    bench.layOutParts();
    auto begin = std::chrono::steady_clock::now();
    (bench.*step)();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void setUp() {
    setenv("PAKPOST_DELAY_SCALE", "0", 1);
    startPlatformForTests();
}

// The process's peak resident memory so far, in kilobytes.
long peakKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// Small parts first, then large: the peak after the large ones is the one that would grow.
void BM_PeakMemory(benchmark::State& state) {
    setUp();
    Workbench bench(std::size_t(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        bench.layOutParts();
        state.ResumeTiming();
        bench.assemble();
    }
    state.counters["peak_kB"] = double(peakKilobytes());
}
BENCHMARK(BM_PeakMemory)->Arg(500)->Arg(36000)->Iterations(3)->Unit(benchmark::kMillisecond);

// Each repetition times both once; the ratio is that of the medians.
void BM_AssemblyAgainstPlainCopy(benchmark::State& state) {
    setUp();
    Workbench bench(std::size_t(state.range(0)));
    std::vector<double> assembly, copy;
    for (auto _ : state) {
        double seconds = secondsOf(&Workbench::assemble, bench);
        state.SetIterationTime(seconds);
        assembly.push_back(seconds);
        copy.push_back(secondsOf(&Workbench::plainCopy, bench));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * partCount * state.range(0));
    state.counters["plain_copy_ms"] = median(copy) * 1000;
    state.counters["ratio"] = median(assembly) / median(copy);
}
BENCHMARK(BM_AssemblyAgainstPlainCopy)
    ->Arg(36000)
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
