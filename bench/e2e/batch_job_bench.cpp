// A whole batch job of build/pakpost against the bundled encoder alone on the same file
// with the same split size, both run as a user would, in the same run: 1 MB (32 parts)
// and 7.98 MB (255 parts) at -sb 36000. Each repetition runs both once, one after the
// other; the ratio is that of the medians.
// Then the same 1 MB job in a work directory that already holds 50,000 other files,
// against its floor in that very directory: the encoder, a cat of its parts into one
// file and an rm of the parts, as a shell would do the job's work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "median.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::string randomBytes(std::size_t count) {
    std::mt19937 generator(1995);
    std::string bytes(count, '\0');
    for (char& b : bytes)
        b = char(generator() & 0xFF);
    return bytes;
}

struct JobBench {
    TempDir root;
    fs::path config = root / "cfg";
    fs::path start = root / "start";
    fs::path work = root / "work";
    fs::path alone = root / "alone";

    explicit JobBench(std::size_t bytes) {
        for (const fs::path& dir : {config, start, work, alone})
            fs::create_directories(dir);
        writeFile(config / "PAKPOST.CFG", "# batch job bench\r\n" + std::string(PAKPOST_BUILD_DIR) +
                                              "\r\nMYCALL\r\nUSERS\r\nHOMBBS\r\n36000\r\nB\r\n"
                                              "PAKPOST.OUT\r\n%N %P/%A %S\r\n" +
                                              work.string() + "\r\n");
        writeFile(start / "file.bin", randomBytes(bytes));
    }

    double job() const {
        fs::remove(start / "PAKPOST.OUT");
        ProgramSpec spec;
        spec.program = buildPath("pakpost");
        spec.args = {"file.bin"};
        spec.directory = start.string();
        spec.env = {"PAKPOST=" + config.string(), "PAKPOST_DELAY_SCALE=0"};
        spec.unset = {"COMSPEC"};
        return secondsOf(spec);
    }

    // Fills the work directory with files the job has no business with.
    void crowdWorkDirectory(int files) const {
        for (int i = 0; i < files; ++i)
            writeFile(work / ("other-" + std::to_string(i) + ".dat"), "");
    }

    // The job's own work done by the encoder and a shell in the work directory.
    double floorInWorkDirectory() const {
        ProgramSpec encoder;
        encoder.program = buildPath("7plus");
        encoder.args = {(start / "file.bin").string(), "-y", "-t", "/EX", "-sb", "36000"};
        encoder.directory = work.string();
        ProgramSpec merge;
        merge.program = "/bin/sh";
        merge.args = {"-c", "cat file.p?? > ../start/FLOOR.OUT && rm file.p??"};
        merge.directory = work.string();
        double encoding = secondsOf(encoder);
        double merging = secondsOf(merge);
        fs::remove(start / "FLOOR.OUT");
        return encoding < 0 || merging < 0 ? -1 : encoding + merging;
    }

    // The encoder as the job runs it, its parts left in a directory of their own.
    double encoderAlone() const {
        ProgramSpec spec;
        spec.program = buildPath("7plus");
        spec.args = {(start / "file.bin").string(), "-y", "-t", "/EX", "-sb", "36000"};
        spec.directory = alone.string();
        double seconds = secondsOf(spec);
        for (const fs::directory_entry& e : fs::directory_iterator(alone))
            fs::remove(e.path());
        return seconds;
    }

    static double secondsOf(const ProgramSpec& spec) {
        Clock::time_point begin = Clock::now();
        ProgramRun run = runProgram(spec);
        double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        return run.exitCode == 0 ? seconds : -1;
    }
};

// Runs the job and its baseline once each per repetition; the figures are medians.
void jobAgainst(benchmark::State& state, const JobBench& bench,
                double (JobBench::*baseline)() const, const std::string& baselineName) {
    std::vector<double> jobs, baselines;
    for (auto _ : state) {
        double job = bench.job();
        double base = (bench.*baseline)();
        if (job < 0 || base < 0) {
            state.SkipWithError("a run failed");
            return;
        }
        state.SetIterationTime(job);
        jobs.push_back(job);
        baselines.push_back(base);
    }
    state.counters["job_ms"] = 1000 * median(jobs);
    state.counters[baselineName + "_ms"] = 1000 * median(baselines);
    state.counters["ratio"] = median(jobs) / median(baselines);
}

void BM_BatchJobAgainstEncoder(benchmark::State& state) {
    JobBench bench(std::size_t(state.range(0)));
    jobAgainst(state, bench, &JobBench::encoderAlone, "encoder");
}
BENCHMARK(BM_BatchJobAgainstEncoder)
    ->Arg(1000000)
    ->Arg(7980000)
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The job in a crowded work directory: at most one listing of it before the encoder
// and one after keep the job near its floor.
void BM_BatchJobInACrowdedWorkDirectory(benchmark::State& state) {
    JobBench bench(1000000);
    bench.crowdWorkDirectory(int(state.range(0)));
    jobAgainst(state, bench, &JobBench::floorInWorkDirectory, "floor");
}
BENCHMARK(BM_BatchJobInACrowdedWorkDirectory)
    ->Arg(50000)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
