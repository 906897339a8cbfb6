// Times `quorvane-cli show` for one date against `grep -c ''` over the same month file and
// reminder file, run alternately, on data sets made by the shared generator
// (gen_almanac.py --entries N; pass its output folder or the qrv/ folder in it), and reports
// each program's peak memory measured on its own. Also compares a day holding 100,000, 200,000
// and 400,000 birthdays.
// Prints figures; asserts nothing.
//
// Usage: bench_show [--rounds N] DIR...   e.g. /tmp/almanac-bench/e1000 /tmp/almanac-bench/e1000000
// The first folder is the reference for the growth of peak memory.

#include "bench/support/BenchSupport.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using namespace qv::bench;

const std::string kDate = "2026-07-04";
const int kMonth = 7;

std::string OutputFile() {
    return (fs::temp_directory_path() / "quorvane-bench-show.out").string();
}

struct Comparison {
    double show, grep;       // median wall-clock seconds
    double showCpu, grepCpu; // median CPU seconds
    long showPeak, grepPeak; // KiB
};

// Both commands run alternately; each one's peak memory is measured in a run of its own.
Comparison Compare(const fs::path& dir, int rounds) {
    const std::vector<std::string> show{CliBinary(), "show", kDate, "--dir", dir.string()};
    const std::vector<std::string> grep{"/usr/bin/grep", "-c", "",
                                        (dir / kMonthFiles[kMonth - 1]).string(),
                                        (dir / "remind.qrv").string()};
    const auto [showRuns, grepRuns] = RunAlternately(show, grep, rounds, OutputFile());
    return {showRuns.seconds,
            grepRuns.seconds,
            showRuns.cpuSeconds,
            grepRuns.cpuSeconds,
            PeakMemoryKiB(show, OutputFile()),
            PeakMemoryKiB(grep, OutputFile())};
}

// The qrv/ folder of a generator output folder, or the folder itself.
fs::path DataFolder(const fs::path& dir) {
    return fs::exists(dir / "qrv" / "remind.qrv") ? dir / "qrv" : dir;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 21;
    std::vector<fs::path> dirs;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else
            dirs.push_back(DataFolder(argv[i]));
    }
    if (dirs.empty()) {
        std::fprintf(stderr, "Usage: bench_show [--rounds N] DIR...\n"
                             "  DIR: output of gen_almanac.py --entries N (or its qrv/ folder)\n");
        return 2;
    }

    std::printf("show %s against grep -c '' over july.qrv and remind.qrv, median of %d runs "
                "each, run alternately; peak memory of one run on its own\n",
                kDate.c_str(), rounds);
    long referencePeak = -1;
    for (const fs::path& dir : dirs) {
        const auto megabytes = [&](const char* name) {
            return static_cast<double>(fs::file_size(dir / name)) / 1e6;
        };
        const Comparison c = Compare(dir, rounds);
        if (referencePeak < 0)
            referencePeak = c.showPeak;
        std::printf("%s (july.qrv %.1f MB, remind.qrv %.1f MB):\n", dir.c_str(),
                    megabytes("july.qrv"), megabytes("remind.qrv"));
        std::printf("  quorvane-cli %.2f ms (CPU %.2f ms), grep -c %.2f ms (CPU %.2f ms)\n",
                    c.show * 1e3, c.showCpu * 1e3, c.grep * 1e3, c.grepCpu * 1e3);
        std::printf("  time ratio %.2fx grep (target 1.0x), CPU ratio %.2fx\n", c.show / c.grep,
                    c.showCpu / c.grepCpu);
        std::printf("  peak memory: quorvane-cli %ld KiB (%+ld KiB from the first folder; target "
                    "at most 1024 at 10^6 entries, 8 MiB in all at 10^7), grep %ld KiB\n",
                    c.showPeak, c.showPeak - referencePeak, c.grepPeak);
    }

    // One date holding 100,000 birthdays, then twice and four times as many: the same
    // comparison, and how the cost grows with the day.
    const fs::path crowded = fs::temp_directory_path() / "quorvane-bench-show-crowded";
    std::printf("one date holding N birthdays (july.qrv holds only them), same comparison:\n");
    double firstShowCpu = 0;
    std::string growth = "  growth of CPU time:";
    for (const int birthdays : {100000, 200000, 400000}) {
        fs::remove_all(crowded);
        fs::create_directories(crowded);
        {
            std::ofstream out(crowded / "july.qrv", std::ios::binary);
            std::mt19937 random(1);
            for (int i = 0; i < birthdays; ++i)
                out << "B0704" << (1900 + random() % 130) << " Person number " << i << "\r\n";
            std::ofstream(crowded / "remind.qrv", std::ios::binary);
        }
        const Comparison c = Compare(crowded, rounds);
        if (firstShowCpu == 0)
            firstShowCpu = c.showCpu;
        std::printf("  %d birthdays: quorvane-cli %.2f ms (CPU %.2f ms, peak %ld KiB), grep -c "
                    "%.2f ms (CPU %.2f ms): time ratio %.2fx (target 1.2x), CPU ratio %.2fx\n",
                    birthdays, c.show * 1e3, c.showCpu * 1e3, c.showPeak, c.grep * 1e3,
                    c.grepCpu * 1e3, c.show / c.grep, c.showCpu / c.grepCpu);
        char step[64];
        std::snprintf(step, sizeof step, " %dx %.2fx", birthdays / 100000,
                      c.showCpu / firstShowCpu);
        growth += step;
    }
    std::printf("%s\n", growth.c_str());
    fs::remove_all(crowded);
    return 0;
}
