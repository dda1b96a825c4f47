// Encoding speed of whole parts, in megabytes of input per second. Files are read and written
// once per part, so this is what bounds the encoder on any ordinary disk.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "part_plan.h"
#include "part_text.h"

namespace {

using namespace pakpost::encoder;

std::vector<std::uint8_t> randomInput(std::size_t size) {
    std::mt19937 generator(42);
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(generator());
    return bytes;
}

// Arg: the -sb value; 0 stands for no -sb, the largest parts the format allows.
void BM_RenderPart(benchmark::State& state) {
    const std::uint64_t fileSize = 1000000; // within 255 parts for both part sizes
    const std::optional<std::uint64_t> sizeOption =
        state.range(0) == 0
            ? std::nullopt
            : std::optional<std::uint64_t>(static_cast<std::uint64_t>(state.range(0)));
    const PartPlan plan = planParts(fileSize, sizeOption).plan;
    const JobFacts job = makeJobFacts("FILE.ZIP", plan, 0x1E6570E0, std::string("/EX"));
    const std::vector<std::uint8_t> input = randomInput(plan.partBytes);
    std::string text;
    for (auto _ : state) {
        renderPart(job, 2, input, text);
        benchmark::DoNotOptimize(text.data());
    }
    const double bytes = static_cast<double>(state.iterations()) * plan.partBytes;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["input_MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderPart)->Arg(5000)->Arg(0);

} // namespace

BENCHMARK_MAIN();
