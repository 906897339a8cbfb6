// Times `quorvane-cli show` for one date against `grep -c ''` over the same month file and
// reminder file, at 1,000 and 1,000,000 entries, and reports peak memory of both sizes. Also
// times a day holding 100,000 birthdays. Prints figures; asserts nothing.

#include "bench/support/BenchSupport.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using namespace qv::bench;

const int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Writes `entries` entries: nine tenths birthdays and events spread over the year, one tenth
// reminders of every rule.
void Generate(const fs::path& dir, long entries) {
    fs::create_directories(dir);
    std::mt19937 random(42);
    std::vector<std::ofstream> months;
    for (const char* name : kMonthFiles)
        months.emplace_back(dir / name, std::ios::binary | std::ios::trunc);
    std::ofstream reminders(dir / "remind.qrv", std::ios::binary | std::ios::trunc);
    const long reminderCount = entries / 10;
    for (long i = 0; i < entries - reminderCount; ++i) {
        const int month = static_cast<int>(random() % 12) + 1;
        const int day = static_cast<int>(random() % kDaysInMonth[month - 1]) + 1;
        const std::string key = Two(month) + Two(day);
        const std::string year = std::to_string(1900 + random() % 130);
        std::ofstream& out = months[month - 1];
        switch (random() % 4) {
        case 0:
            out << "S" << key << year << " Something happened, entry " << i << "\r\n";
            break;
        case 1:
            out << "S" << key << "    " << (random() % 8) << "A weekday event " << i << "\r\n";
            break;
        default:
            out << "B" << key << year << " Person number " << i << "\r\n";
            if (random() % 8 == 0)
                out << "B" << key << year << "Cand a second line\r\n";
        }
    }
    for (long i = 0; i < reminderCount; ++i) {
        const int month = static_cast<int>(random() % 12) + 1;
        const int day = static_cast<int>(random() % 28) + 1;
        switch (random() % 3) {
        case 0:
            reminders << "R" << Two(month) << Two(day) << "     Reminder " << i << "\r\n";
            break;
        case 1:
            reminders << "R" << Two(month) << Two(day) << Two(month % 12 + 1) << Two(day)
                      << " Range reminder " << i << "\r\n";
            break;
        default:
            reminders << "R00" << Two(day) << "00" << Two(std::min(28, day + 2)) << " Monthly " << i
                      << "\r\n";
        }
    }
}

using Run = ChildRun;

// Output goes to a real file: GNU grep stops reading early when its output is /dev/null.
Run Spawn(const std::vector<std::string>& args) {
    return RunChild(args, (fs::temp_directory_path() / "quorvane-bench-show.out").string());
}

struct Comparison {
    double show;
    double grep;
    long showRss;
};

// Runs both commands alternately so that both see the same machine state.
Comparison Compare(const fs::path& dir, const std::string& date, int month, int rounds) {
    const std::string cli = QUORVANE_CLI_BINARY;
    std::vector<double> show, grep;
    long rss = 0;
    for (int i = 0; i < rounds; ++i) {
        const Run s = Spawn({cli, "show", date, "--dir", dir.string()});
        const Run g = Spawn({"/usr/bin/grep", "-c", "", (dir / kMonthFiles[month - 1]).string(),
                             (dir / "remind.qrv").string()});
        show.push_back(s.seconds);
        grep.push_back(g.seconds);
        rss = std::max(rss, s.maxRssKiB);
    }
    return {Median(show), Median(grep), rss};
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
    const fs::path root = fs::temp_directory_path() / "quorvane-bench-show";
    fs::remove_all(root);

    Generate(root / "small", 1000);
    Generate(root / "large", 1000000);
    const auto size = [&](const char* name) { return fs::file_size(root / "large" / name) / 1e6; };
    std::printf("data: 1,000,000 entries; july.qrv %.1f MB, remind.qrv %.1f MB\n", size("july.qrv"),
                size("remind.qrv"));

    const Comparison small = Compare(root / "small", "2026-07-04", 7, rounds);
    const Comparison large = Compare(root / "large", "2026-07-04", 7, rounds);
    std::printf("show 2026-07-04, median of %d runs:\n", rounds);
    std::printf("  1,000 entries:     quorvane-cli %.2f ms, grep -c %.2f ms, peak %ld KiB\n",
                small.show * 1e3, small.grep * 1e3, small.showRss);
    std::printf("  1,000,000 entries: quorvane-cli %.2f ms, grep -c %.2f ms, peak %ld KiB\n",
                large.show * 1e3, large.grep * 1e3, large.showRss);
    std::printf("  time ratio at 1,000,000 entries: %.2fx grep (target 1.5x)\n",
                large.show / large.grep);
    std::printf("  peak memory growth from 1,000 to 1,000,000 entries: %ld KiB (target 2048)\n",
                large.showRss - small.showRss);

    // One date holding 100,000 birthdays.
    const fs::path crowded = root / "crowded";
    fs::create_directories(crowded);
    {
        std::ofstream out(crowded / "july.qrv", std::ios::binary);
        std::mt19937 random(1);
        for (int i = 0; i < 100000; ++i)
            out << "B0704" << (1900 + random() % 130) << " Person number " << i << "\r\n";
        std::ofstream(crowded / "remind.qrv", std::ios::binary);
    }
    std::vector<double> crowdedRuns;
    for (int i = 0; i < 5; ++i)
        crowdedRuns.push_back(
            Spawn({QUORVANE_CLI_BINARY, "show", "2026-07-04", "--dir", crowded.string()}).seconds);
    std::printf("100,000 birthdays on one date: quorvane-cli show %.1f ms (median of 5)\n",
                Median(crowdedRuns) * 1e3);

    if (argc > 2 && std::string(argv[2]) == "--keep")
        std::printf("data kept in %s\n", root.c_str());
    else
        fs::remove_all(root);
    return 0;
}
