// Times `quorvane-cli upcoming --days 7` and `--days 366` against one `show` of a single day on
// the same data folder (the generated 10^6-entry almanac: gen_almanac.py --entries 1000000,
// its qrv/ folder). Prints figures; asserts nothing.
//
// Usage: bench_upcoming DATA_DIR [runs]

#include "bench/support/BenchSupport.h"

#include <cstdio>
#include <filesystem>

namespace {

using namespace qv::bench;

double MedianSeconds(const std::vector<std::string>& args, int runs) {
    const std::string output =
        (std::filesystem::temp_directory_path() / "quorvane-bench-upcoming.out").string();
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i)
        seconds.push_back(RunChild(args, output).seconds);
    return Median(seconds);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Usage: bench_upcoming DATA_DIR [runs]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int runs = argc > 2 ? std::atoi(argv[2]) : 11;
    const std::string cli = QUORVANE_CLI_BINARY;
    const double show = MedianSeconds({cli, "show", "2026-07-04", "--dir", dir}, runs);
    const double week =
        MedianSeconds({cli, "upcoming", "--from", "2026-07-04", "--days", "7", "--dir", dir}, runs);
    const double monthEnd =
        MedianSeconds({cli, "upcoming", "--from", "2026-07-28", "--days", "7", "--dir", dir}, runs);
    const double year = MedianSeconds(
        {cli, "upcoming", "--from", "2026-07-04", "--days", "366", "--dir", dir}, runs);
    std::printf("median of %d runs on %s:\n", runs, dir.c_str());
    std::printf("  show 2026-07-04:                 %.1f ms\n", show * 1e3);
    std::printf("  upcoming --days 7 (within July): %.1f ms = %.2fx show (target 1.5x)\n",
                week * 1e3, week / show);
    std::printf("  upcoming --days 7 (July-August): %.1f ms = %.2fx show (target 1.5x)\n",
                monthEnd * 1e3, monthEnd / show);
    std::printf("  upcoming --days 366:             %.1f ms = %.2fx show (target 3x)\n", year * 1e3,
                year / show);
    return 0;
}
