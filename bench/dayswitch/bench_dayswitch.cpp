// A day switch in the desktop program against a minimal Qt Widgets program that reads and shows
// the same day text in a plain text view: each program steps through the same days, one after
// the other in one run, and reports each switch from its start to the end of the next paint.
// Prints the median switch and each program's peak memory (measured on its own by
// /usr/bin/time) and how they compare with the goals; asserts nothing.
//
//   bench_dayswitch --data DIR [--switches N] [--rounds R]
//       the days after today in the almanac folder DIR (the qrv folder of gen_almanac.py's
//       output); goal 1.2x
//   bench_dayswitch --big-mb MB [--rounds R]
//       a switch to one day of about MB megabytes of text, in a month file written to the
//       benchmark's own temporary folder; goal 1.1x
// Without a display, the programs run on Qt's offscreen platform.

#include "bench/support/BenchSupport.h"
#include "bench/support/DesktopChild.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace qv::bench;

std::tm DayAfter(const std::tm& day, int days) {
    std::tm later = day;
    later.tm_mday += days;
    later.tm_hour = 12; // away from any daylight-saving step
    std::mktime(&later);
    return later;
}

std::string IsoDate(const std::tm& day) {
    return std::to_string(day.tm_year + 1900) + "-" + Two(day.tm_mon + 1) + "-" + Two(day.tm_mday);
}

// An almanac whose only entries are on `day`: events of earlier years, about `megabytes` of
// them, with a continuation line on every tenth.
void WriteBigDay(const fs::path& data, const std::tm& day, int megabytes) {
    fs::create_directories(data);
    for (int month = 0; month < 12; ++month)
        std::ofstream(data / kMonthFiles[month], std::ios::binary | std::ios::trunc);
    std::ofstream(data / "remind.qrv", std::ios::binary | std::ios::trunc);
    std::ofstream out(data / kMonthFiles[day.tm_mon], std::ios::binary | std::ios::trunc);
    const std::string key = Two(day.tm_mon + 1) + Two(day.tm_mday);
    const long long wanted = static_cast<long long>(megabytes) * 1000 * 1000;
    long long written = 0;
    for (int i = 0; written < wanted; ++i) {
        const std::string year = std::to_string(1900 + i % 120);
        std::string line = "S" + key + year + " Something happened on this day, number " +
                           std::to_string(i) + "\r\n";
        if (i % 10 == 0)
            line += "S" + key + year + "Cand a second line telling more about it\r\n";
        out << line;
        written += static_cast<long long>(line.size());
    }
}

struct ProgramFigures {
    std::vector<double> switches; // milliseconds, every switch of every round
    std::vector<long> peakKiB;    // one per round
};

// Reads the switch times a probe printed, one per line.
bool ReadSwitches(const std::string& file, std::size_t expected, ProgramFigures& figures) {
    std::ifstream in(file);
    std::size_t count = 0;
    for (double ms = 0; in >> ms; ++count)
        figures.switches.push_back(ms);
    return count == expected;
}

int Usage() {
    std::fprintf(stderr, "usage: bench_dayswitch --data DIR [--switches N] [--rounds R]\n"
                         "       bench_dayswitch --big-mb MB [--rounds R]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string dataDir;
    int switches = 10;
    int rounds = 5;
    int bigMegabytes = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--data")
            dataDir = argv[i + 1];
        else if (option == "--switches")
            switches = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--big-mb")
            bigMegabytes = std::max(1, std::atoi(argv[i + 1]));
        else
            return Usage();
    }
    if (argc % 2 == 0 || (dataDir.empty() == (bigMegabytes == 0)))
        return Usage();

    char pattern[] = "/tmp/quorvane-bench-dayswitch-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path root = pattern;
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    if (bigMegabytes > 0) {
        switches = 1;
        dataDir = (root / "data").string();
        WriteBigDay(dataDir, DayAfter(today, 1), bigMegabytes);
    }
    DesktopEnvironment environment(root, fs::absolute(dataDir));

    // The day texts for the minimal program, as the command-line tool composes them.
    std::vector<std::string> minimal{MINIMAL_PROBE};
    std::uintmax_t largestText = 0;
    for (int day = 0; day <= switches; ++day) {
        const std::string text = (root / ("day" + std::to_string(day) + ".txt")).string();
        const MeasuredRun shown = RunMeasured(
            {QUORVANE_CLI_BINARY, "show", IsoDate(DayAfter(today, day)), "--dir", dataDir},
            environment.Variables(), text, (root / "memory").string());
        if (shown.status != 0) {
            std::fprintf(stderr, "quorvane-cli show failed for %s\n",
                         IsoDate(DayAfter(today, day)).c_str());
            return 1;
        }
        largestText = std::max(largestText, fs::file_size(text));
        minimal.push_back(text);
    }
    const std::vector<std::string> quorvane{QUORVANE_PROBE, std::to_string(switches)};

    const std::string times = (root / "times.txt").string();
    const std::string memory = (root / "memory").string();
    ProgramFigures quorvaneFigures, minimalFigures, warmUp;
    for (int round = 0; round <= rounds; ++round) {
        environment.WriteSettings();
        const MeasuredRun q = RunMeasured(quorvane, environment.Variables(), times, memory);
        ProgramFigures& qFigures = round == 0 ? warmUp : quorvaneFigures;
        const bool qRead = ReadSwitches(times, static_cast<std::size_t>(switches), qFigures);
        const MeasuredRun m = RunMeasured(minimal, environment.Variables(), times, memory);
        ProgramFigures& mFigures = round == 0 ? warmUp : minimalFigures;
        const bool mRead = ReadSwitches(times, static_cast<std::size_t>(switches), mFigures);
        if (q.status != 0 || m.status != 0 || !qRead || !mRead) {
            std::fprintf(stderr, "a program failed (quorvane %d, minimal %d)\n", q.status,
                         m.status);
            return 1;
        }
        if (round == 0)
            continue; // the first round fills the file cache
        quorvaneFigures.peakKiB.push_back(q.peakKiB);
        minimalFigures.peakKiB.push_back(m.peakKiB);
    }
    fs::remove_all(root);

    const double qSwitch = Median(quorvaneFigures.switches);
    const double mSwitch = Median(minimalFigures.switches);
    const long qMemory = Median(quorvaneFigures.peakKiB);
    const long mMemory = Median(minimalFigures.peakKiB);
    const double goal = bigMegabytes > 0 ? 1.1 : 1.2;
    std::printf("Day switch, median of %zu switches (%d rounds, largest day text %.1f MB, %s):\n",
                quorvaneFigures.switches.size(), rounds, static_cast<double>(largestText) / 1e6,
                environment.OnDisplay() ? "on the display" : "offscreen");
    std::printf("  quorvane  switch %9.1f ms   peak memory %7.1f MiB\n", qSwitch, qMemory / 1024.0);
    std::printf("  minimal   switch %9.1f ms   peak memory %7.1f MiB\n", mSwitch, mMemory / 1024.0);
    const double ratio = qSwitch / mSwitch;
    std::printf("  ratio: switch %.2fx, memory %.2fx (goal: switch at most %.1fx) -> %s\n", ratio,
                static_cast<double>(qMemory) / static_cast<double>(mMemory), goal,
                ratio <= goal ? "within" : "OVER");
    return 0;
}
