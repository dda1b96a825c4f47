// Reading and sorting a directory of 10,000 files, against `ls -f` (no sorting) and `ls`
// (sorted by name) on the same directory in the same run, and the heap bytes per entry.
// Then refusing a directory of 100,000 files that cannot fit, against `ls -f` on it: the
// list stops where the heap does, and what lies past that point is never looked at.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <utime.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "median.h"
#include "platform/dosfs/dos_files.h"
#include "platform/memory/memory.h"
#include "screen/screenkit.h"
#include "selector/directory_scan.h"
#include "selector/options.h"
#include "selector/session.h"
#include "selector/sort.h"
#include "support/platform_start.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

constexpr int fileCount = 10000;
using Clock = std::chrono::steady_clock;

double lsPlainSeconds = 0;  // ls -f: the names as the directory holds them
double lsSortedSeconds = 0; // ls: sorted by name
constexpr int crowdCount = 100000;
double lsCrowdSeconds = 0; // ls -f on the directory that cannot fit

void makeFiles(const TempDir& dir) {
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < fileCount; ++i) {
        char name[32];
        // Distinct names in no order, so that the name sort has work to do.
        std::snprintf(name, sizeof name, "f%05d.%c%c%c", (i * 7919) % 100000,
                      'a' + int(next() % 26), 'a' + int(next() % 26), 'a' + int(next() % 26));
        std::string path = (dir / name).string();
        writeFile(path, std::string(next() % 2000, 'x'));
        utimbuf times{};
        times.actime = times.modtime = std::time_t(700000000 + next() % 800000000);
        utime(path.c_str(), &times);
    }
}

double secondsOfCommand(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return seconds;
}

// The median of a few runs, so that one slow start does not count.
double medianSeconds(const std::vector<std::string>& args) {
    std::vector<double> runs;
    for (int i = 0; i < 9; ++i)
        runs.push_back(secondsOfCommand(args));
    return median(runs);
}

void readAll(SelectorPage& s, const char* dir = "D:\\") {
    freeList(s.list);
    s.lowMemory = false;
    s.dir = dir;
    s.pattern = "*.*";
    readDirectory(SelectorGeometry{}, s);
}

void setRatios(benchmark::State& state, const std::vector<double>& runs) {
    double perRun = median(runs);
    state.counters["x_ls_f"] = perRun / lsPlainSeconds;
    state.counters["x_ls"] = perRun / lsSortedSeconds;
}

void BM_ReadDirectory(benchmark::State& state) {
    SelectorPage s;
    std::vector<double> runs;
    std::uint32_t before = platform::heapMemAvail();
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        readAll(s);
        runs.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        benchmark::DoNotOptimize(s.list.count);
    }
    state.counters["entries"] = s.list.count;
    state.counters["heap_bytes_per_entry"] =
        double(before - platform::heapMemAvail()) / s.list.count;
    state.counters["low_memory"] = s.lowMemory;
    // How many entries the heap of a 640 KB block holds at this size.
    state.counters["entries_in_640k"] =
        double(640 * 1024 - platform::residentBytes - platform::dataSegmentBytes) /
        (double(before - platform::heapMemAvail()) / s.list.count);
    setRatios(state, runs);
    freeList(s.list);
}
BENCHMARK(BM_ReadDirectory)->Unit(benchmark::kMillisecond);

// Reading and then sorting by one key, as the selector does when a key is chosen.
void BM_ReadAndSort(benchmark::State& state) {
    SortKey key = SortKey(state.range(0));
    SelectorPage s;
    std::vector<double> runs;
    double sortSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        readAll(s);
        Clock::time_point read = Clock::now();
        sortList(s.list, key);
        Clock::time_point end = Clock::now();
        runs.push_back(std::chrono::duration<double>(end - start).count());
        sortSeconds += std::chrono::duration<double>(end - read).count();
    }
    static const char* keyNames[] = {"", "dos", "name", "ext", "size", "time"};
    state.SetLabel(keyNames[key]);
    state.counters["sort_ms"] = 1000 * sortSeconds / double(state.iterations());
    setRatios(state, runs);
    freeList(s.list);
}
BENCHMARK(BM_ReadAndSort)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

// A directory too large for the heap: the refusal (no mem) and its time against ls -f.
void BM_RefuseADirectoryThatCannotFit(benchmark::State& state) {
    SelectorPage s;
    std::vector<double> runs;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        readAll(s, "E:\\");
        runs.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        benchmark::DoNotOptimize(s.list.count);
    }
    state.counters["refused"] = s.lowMemory;
    state.counters["entries_read"] = s.list.count;
    state.counters["x_ls_f"] = median(runs) / lsCrowdSeconds;
    freeList(s.list);
}
BENCHMARK(BM_RefuseADirectoryThatCannotFit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // 10,000 entries need more than the 640 KB of a DOS machine; a setting of the
    // caller's own is kept.
    setenv("PAKPOST_MEMORY", "1024", 0);
    TempDir dir;
    makeFiles(dir);
    TempDir crowd;
    for (int i = 0; i < crowdCount; ++i)
        writeFile(crowd / ("entry-" + std::to_string(i) + ".dat"), "");
    setenv("PAKPOST_DRIVES", ("D=" + dir.str() + ";E=" + crowd.str()).c_str(), 1);
    startPlatformForTests();
    screen::detectScreen();
    screen::initScreenStore();
    initFileSelector();
    lsPlainSeconds = medianSeconds({"ls", "-f", dir.str()});
    lsSortedSeconds = medianSeconds({"ls", dir.str()});
    lsCrowdSeconds = medianSeconds({"ls", "-f", crowd.str()});
    std::printf("ls -f: %.3f ms, ls: %.3f ms for %d files\n", 1000 * lsPlainSeconds,
                1000 * lsSortedSeconds, fileCount);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
