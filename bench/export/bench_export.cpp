// Times `quorvane-cli export-ical FILE` against `cp` copying a file of the same size as the
// calendar it writes, run alternately, each writing a real file in the system's temporary folder,
// and reports each one's peak memory measured in a run of its own (target: at most 3x the time
// of cp, at most 32 MiB at any size). With the folders of almanacs twice and four times as large
// it adds how time and peak memory grow. Data: gen_almanac.py --entries N (its output folder or
// its qrv/ folder). Prints figures; asserts nothing.
//
// Usage: bench_export DATA_DIR [ROUNDS] [DIR_2X [DIR_4X]]

#include "bench/support/BenchSupport.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace qv::bench;

constexpr long kPeakTargetKiB = 32 * 1024;

fs::path Temp(const char* name) {
    return fs::temp_directory_path() / name;
}

std::string DataFolder(const std::string& dir) {
    return fs::exists(fs::path(dir) / "qrv" / "remind.qrv") ? (fs::path(dir) / "qrv").string()
                                                            : dir;
}

struct Figures {
    RunMedians exported, copied;
    long peakKiB;
    std::uintmax_t bytes;
};

Figures Compare(const std::string& dir, int rounds) {
    const std::string calendar = Temp("quorvane-bench-export.ics").string();
    const std::string copySource = Temp("quorvane-bench-export-source.ics").string();
    const std::string copyTarget = Temp("quorvane-bench-export-copy.ics").string();
    const std::string log = Temp("quorvane-bench-export.log").string();
    const std::vector<std::string> exportArgs{CliBinary(), "export-ical", calendar, "--dir", dir};
    // A calendar of the same size for cp to copy: the export's own output.
    RunChild(exportArgs, log);
    fs::copy_file(calendar, copySource, fs::copy_options::overwrite_existing);
    const std::vector<std::string> copyArgs{"/usr/bin/cp", copySource, copyTarget};
    const auto [exported, copied] = RunAlternately(exportArgs, copyArgs, rounds, log);
    const long peak = PeakMemoryKiB(exportArgs, log);
    const Figures figures{exported, copied, peak, fs::file_size(calendar)};
    for (const std::string& file : {calendar, copySource, copyTarget, log})
        fs::remove(file);
    return figures;
}

void Print(const std::string& dir, const Figures& f) {
    std::printf("%s (calendar %.1f MB):\n", dir.c_str(), static_cast<double>(f.bytes) / 1e6);
    std::printf("  export-ical %.0f ms (CPU %.0f ms), cp %.0f ms (CPU %.0f ms)\n",
                f.exported.seconds * 1e3, f.exported.cpuSeconds * 1e3, f.copied.seconds * 1e3,
                f.copied.cpuSeconds * 1e3);
    std::printf("  time ratio %.2fx cp (target at most 3x), CPU ratio %.2fx\n",
                f.exported.seconds / f.copied.seconds, f.exported.cpuSeconds / f.copied.cpuSeconds);
    std::printf("  peak memory %ld KiB (target at most %ld KiB)\n", f.peakKiB, kPeakTargetKiB);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Usage: bench_export DATA_DIR [ROUNDS] [DIR_2X [DIR_4X]]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::printf("export-ical FILE against cp of a file of the calendar's size, median of %d runs "
                "each, run alternately; peak memory of one run on its own\n",
                rounds);
    const std::string dir = DataFolder(argv[1]);
    const Figures base = Compare(dir, rounds);
    Print(dir, base);
    if (argc > 3) {
        std::string growth = "growth (CPU time, peak memory): 1x " +
                             std::to_string(static_cast<long>(base.exported.cpuSeconds * 1e3)) +
                             " ms " + std::to_string(base.peakKiB) + " KiB";
        for (int i = 3, scale = 2; i < argc; ++i, scale *= 2) {
            const std::string larger = DataFolder(argv[i]);
            const Figures f = Compare(larger, rounds);
            Print(larger, f);
            char figures[160];
            std::snprintf(figures, sizeof figures, "; %dx %.0f ms (%.2fx) %ld KiB (%.2fx)", scale,
                          f.exported.cpuSeconds * 1e3,
                          f.exported.cpuSeconds / base.exported.cpuSeconds, f.peakKiB,
                          static_cast<double>(f.peakKiB) / static_cast<double>(base.peakKiB));
            growth += figures;
        }
        std::printf("%s\n", growth.c_str());
    }
    return 0;
}
