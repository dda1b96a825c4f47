// The decoding side as a user runs it: decoding a set of 255 parts written at -sb 36000
// (7,984,050 bytes), and extracting the same parts from a capture of a BBS session, each a
// child process with its time and peak resident memory from wait4. The decoder other
// stations use is not at hand to run beside it, so the yardstick is our own encoder on the
// same file in the same iteration (it reads and writes the same bytes the other way round).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "child_run.h"
#include "median.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t partBytes = (36000 / 71 - 2) * 62; // input bytes of a part at -sb 36000
constexpr unsigned parts = 255;
constexpr std::size_t sourceBytes = partBytes * parts;
constexpr double goalPeakMegabytes = 2.0;

struct Figures {
    const char* name;
    std::vector<double> seconds;
    std::vector<double> peakMegabytes;
};

Figures encoding{"encode (yardstick)", {}, {}};
Figures decoding{"decode 255 parts", {}, {}};
Figures extracting{"extract from capture", {}, {}};

fs::path workDir;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string partName(unsigned part) {
    char name[16];
    std::snprintf(name, sizeof name, "src.p%02x", part);
    return name;
}

// The parts as a BBS shows them when read: each in a message with its header, CR LF ends.
// Streamed a part at a time: the benchmark itself holds little memory when it forks, since a
// child's peak memory counts what it inherits until it execs.
void writeCapture(const fs::path& partsDir, const fs::path& capture) {
    std::ofstream out(capture, std::ios::binary);
    out << "N0BBS> R 2001-2255\r\n";
    for (unsigned part = 1; part <= parts; ++part) {
        out << "From: N0ABC  To: 7PLUS @EU\r\nTitle: src.bin " << part << "/255\r\n\r\n";
        for (char c : readAll(partsDir / partName(part)))
            out << (c == '\n' ? "\r\n" : std::string(1, c));
        out << "/EX\r\n\r\nN0BBS> \r\n";
    }
    if (!out) std::exit(1);
}

void writeSource(const fs::path& path) {
    std::mt19937 generator(11);
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < sourceBytes; ++i)
        out.put(static_cast<char>(generator() & 0xFF));
    if (!out) std::exit(1);
}

bool measure(Figures& figures, const std::vector<std::string>& args, const fs::path& cwd) {
    const ChildRun run = runChild(ENCODER_PATH, args, cwd.string());
    figures.seconds.push_back(run.seconds);
    figures.peakMegabytes.push_back(static_cast<double>(run.peakKilobytes) / 1000);
    return run.ok;
}

void removeAllBut(const fs::path& dir, const std::vector<std::string>& kept) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (std::find(kept.begin(), kept.end(), entry.path().filename()) == kept.end())
            fs::remove(entry.path());
}

// Each iteration runs all three; the time the framework reports is the decoder's.
void BM_DecodeAndExtractBesideEncode(benchmark::State& state) {
    const fs::path source = workDir / "source" / "src.bin";
    const fs::path encodeDir = workDir / "encoded", partsDir = workDir / "parts",
                   captureDir = workDir / "capture";
    for (auto _ : state) {
        bool ok = measure(encoding, {source.string(), "-sb", "36000"}, encodeDir);
        removeAllBut(encodeDir, {});
        ok = measure(decoding, {"src"}, partsDir) && ok;
        ok = ok && fs::file_size(partsDir / "src.bin") == sourceBytes;
        fs::remove(partsDir / "src.bin");
        ok = measure(extracting, {"capture.txt", "-x"}, captureDir) && ok;
        ok = ok && fs::exists(captureDir / partName(parts));
        removeAllBut(captureDir, {"capture.txt"});
        if (!ok) {
            state.SkipWithError("a run failed");
            return;
        }
        state.SetIterationTime(decoding.seconds.back());
    }
    state.counters["peak_RSS_MB"] = decoding.peakMegabytes.back();
    state.counters["extract_ms"] = extracting.seconds.back() * 1000;
    state.counters["extract_peak_RSS_MB"] = extracting.peakMegabytes.back();
    state.counters["encode_ms"] = encoding.seconds.back() * 1000;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sourceBytes));
}
BENCHMARK(BM_DecodeAndExtractBesideEncode)
    ->Iterations(3)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void printSummary() {
    if (decoding.seconds.empty()) return;
    std::printf("\n7plus on %u parts (%zu bytes, -sb 36000), median of %zu runs each:\n", parts,
                sourceBytes, decoding.seconds.size());
    std::printf("  %-22s %12s %10s %18s\n", "", "peak RSS", "time", "time / encode");
    for (const Figures* f : {&encoding, &decoding, &extracting})
        std::printf("  %-22s %9.2f MB %7.1f ms %18.2f\n", f->name, median(f->peakMegabytes),
                    median(f->seconds) * 1000, median(f->seconds) / median(encoding.seconds));
    std::printf("  %-22s %6s%.2f MB\n", "goal", "<= ", goalPeakMegabytes);
    std::printf("  (the decoder other stations use is not available here; our encoder on the same"
                " file is the yardstick)\n");
}

} // namespace

int main(int argc, char** argv) {
    char dir[] = "/tmp/pakpost-decoder-bench-XXXXXX";
    if (::mkdtemp(dir) == nullptr) return 1;
    workDir = dir;
    for (const char* sub : {"source", "encoded", "parts", "capture"})
        fs::create_directory(workDir / sub);
    writeSource(workDir / "source" / "src.bin");
    const std::vector<std::string> encode{(workDir / "source" / "src.bin").string(), "-sb",
                                          "36000"};
    if (!runChild(ENCODER_PATH, encode, (workDir / "parts").string()).ok) return 1;
    writeCapture(workDir / "parts", workDir / "capture" / "capture.txt");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(workDir);
    printSummary();
    return 0;
}
