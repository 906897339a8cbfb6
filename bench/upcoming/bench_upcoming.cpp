// Times `quorvane-cli upcoming --days 7` and `--days 366` against one `show` of a single day on
// the same data folder (the generated 10^6-entry almanac: gen_almanac.py --entries 1000000,
// its qrv/ folder). Prints figures; asserts nothing.
//
// Usage: bench_upcoming DATA_DIR [runs]

#include "bench/support/BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace qv::bench;

std::string OutputFile() {
    return (fs::temp_directory_path() / "quorvane-bench-upcoming.out").string();
}

struct Figures {
    double seconds, cpuSeconds;
    long peakKiB;
    std::uintmax_t outputBytes;
};

Figures Measure(const std::vector<std::string>& args, int runs) {
    std::vector<double> seconds, cpu;
    for (int i = 0; i < runs; ++i) {
        const ChildRun run = RunChild(args, OutputFile());
        seconds.push_back(run.seconds);
        cpu.push_back(run.cpuSeconds);
    }
    const std::uintmax_t bytes = fs::file_size(OutputFile());
    return {Median(seconds), Median(cpu), PeakMemoryKiB(args, OutputFile()), bytes};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Usage: bench_upcoming DATA_DIR [runs]\n");
        return 2;
    }
    std::string dir = argv[1];
    if (fs::exists(fs::path(dir) / "qrv" / "remind.qrv"))
        dir = (fs::path(dir) / "qrv").string(); // the generator's output folder
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;
    const std::string cli = CliBinary();
    const Figures show = Measure({cli, "show", "2026-07-04", "--dir", dir}, runs);
    std::printf("median of %d runs on %s (CPU time and ratios by CPU time in brackets; peak "
                "memory of one run on its own):\n",
                runs, dir.c_str());
    const auto print = [&](const char* name, const Figures& f, const char* target) {
        std::printf("  %-34s %8.1f ms = %6.2fx show (%.2fx)%s, %ld KiB, output %.1f MB\n", name,
                    f.seconds * 1e3, f.seconds / show.seconds, f.cpuSeconds / show.cpuSeconds,
                    target, f.peakKiB, static_cast<double>(f.outputBytes) / 1e6);
    };
    print("show 2026-07-04:", show, "");
    print("upcoming --days 7 (within July):",
          Measure({cli, "upcoming", "--from", "2026-07-04", "--days", "7", "--dir", dir}, runs),
          " (target 1.5x)");
    print("upcoming --days 7 (July-August):",
          Measure({cli, "upcoming", "--from", "2026-07-28", "--days", "7", "--dir", dir}, runs),
          " (target 1.5x)");
    print("upcoming --days 366:",
          Measure({cli, "upcoming", "--from", "2026-07-04", "--days", "366", "--dir", dir},
                  std::min(runs, 3)),
          " (target 3x)");
    return 0;
}
