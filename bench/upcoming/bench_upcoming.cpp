// Times `quorvane-cli upcoming --days 7` and `--days 366` against one `show` of a single day on
// the same data folder (the generated 10^6-entry almanac: gen_almanac.py --entries 1000000,
// its qrv/ folder), each run alternately with the show, and reports each command's peak memory
// in a run of its own: at every length of range, beside the bound of 16 MiB, and, with the
// folders of 2x and 4x the entries, how time and peak memory of a year's range grow with the
// almanac. Prints figures; asserts nothing.
//
// Usage: bench_upcoming DATA_DIR [runs] [DIR_2X [DIR_4X]]

#include "bench/support/BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace qv::bench;

// Peak memory a range may take whatever its length and the almanac's size.
constexpr long kPeakTargetKiB = 16 * 1024;

std::string OutputFile() {
    return (fs::temp_directory_path() / "quorvane-bench-upcoming.out").string();
}

// The qrv/ folder of a generator output folder, or the folder itself.
std::string DataFolder(const std::string& dir) {
    return fs::exists(fs::path(dir) / "qrv" / "remind.qrv") ? (fs::path(dir) / "qrv").string()
                                                            : dir;
}

struct Figures {
    RunMedians command, show; // run alternately
    long peakKiB;
    std::uintmax_t outputBytes;
};

std::vector<std::string> Upcoming(const std::string& dir, const char* from, int days) {
    return {CliBinary(), "upcoming", "--from", from, "--days", std::to_string(days), "--dir", dir};
}

Figures Measure(const std::vector<std::string>& args, const std::string& dir, int runs) {
    const std::vector<std::string> show{CliBinary(), "show", "2026-07-04", "--dir", dir};
    const auto [command, shown] = RunAlternately(args, show, runs, OutputFile());
    // The output of the command's own run, which PeakMemoryKiB makes last.
    const long peak = PeakMemoryKiB(args, OutputFile());
    return {command, shown, peak, fs::file_size(OutputFile())};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Usage: bench_upcoming DATA_DIR [runs] [DIR_2X [DIR_4X]]\n");
        return 2;
    }
    const std::string dir = DataFolder(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;
    std::printf("median of %d runs on %s, each run alternately with show 2026-07-04 (CPU time "
                "and ratios by CPU time in brackets; peak memory of one run on its own):\n",
                runs, dir.c_str());
    const auto print = [&](const char* name, const Figures& f, const char* target) {
        std::printf("  %-34s %8.1f ms (%.1f) = %6.2fx show (%.2fx)%s, %ld KiB, output %.1f MB\n",
                    name, f.command.seconds * 1e3, f.command.cpuSeconds * 1e3,
                    f.command.seconds / f.show.seconds, f.command.cpuSeconds / f.show.cpuSeconds,
                    target, f.peakKiB, static_cast<double>(f.outputBytes) / 1e6);
    };
    const Figures week = Measure(Upcoming(dir, "2026-07-04", 7), dir, runs);
    std::printf("  %-34s %8.1f ms (%.1f), %ld KiB\n", "show 2026-07-04:", week.show.seconds * 1e3,
                week.show.cpuSeconds * 1e3,
                PeakMemoryKiB({CliBinary(), "show", "2026-07-04", "--dir", dir}, OutputFile()));
    print("upcoming --days 7 (within July):", week, " (target 1.5x)");
    print("upcoming --days 7 (July-August):", Measure(Upcoming(dir, "2026-07-28", 7), dir, runs),
          " (target 1.5x)");
    const int yearRuns = std::min(runs, 3);
    const Figures year = Measure(Upcoming(dir, "2026-07-04", 366), dir, yearRuns);
    print("upcoming --days 366:", year, " (target 3x)");

    // Written as it goes, the tool holds about half a month of entries and reminders, however
    // long the range: from the middle of a month, over a year's end, back into the same month.
    std::printf("peak memory by length of range, from 2026-12-13 (target at most %ld KiB):\n ",
                kPeakTargetKiB);
    for (const int days : {1, 7, 31, 92, 183, 366}) {
        const long peak = PeakMemoryKiB(Upcoming(dir, "2026-12-13", days), OutputFile());
        std::printf(" %d days %ld KiB%s;", days, peak, peak <= kPeakTargetKiB ? "" : " (over)");
    }
    std::printf("\n");

    if (argc > 3) {
        // A year's range on almanacs twice and four times as large: time grows with the data
        // read and written, peak memory with the entries of half a month.
        std::printf("growth of upcoming --days 366 (median of %d; CPU in brackets):\n  1x %.0f ms "
                    "(%.0f) %ld KiB",
                    yearRuns, year.command.seconds * 1e3, year.command.cpuSeconds * 1e3,
                    year.peakKiB);
        for (int i = 3, scale = 2; i < argc; ++i, scale *= 2) {
            const std::string larger = DataFolder(argv[i]);
            const Figures f = Measure(Upcoming(larger, "2026-07-04", 366), larger, yearRuns);
            std::printf("; %dx %.0f ms (%.0f) = %.2fx, %ld KiB = %.2fx", scale,
                        f.command.seconds * 1e3, f.command.cpuSeconds * 1e3,
                        f.command.cpuSeconds / year.command.cpuSeconds, f.peakKiB,
                        static_cast<double>(f.peakKiB) / static_cast<double>(year.peakKiB));
        }
        std::printf("\n");
    }
    std::remove(OutputFile().c_str());
    return 0;
}
