// Start-up time and peak memory of the desktop program, from process start to the first paint
// of the day text, against a minimal Qt Widgets program that shows the same text the same way.
// Both run with a fixture data directory and a fresh settings folder; each prints the time of
// its first paint, and the whole run to the end of the process is timed too; each program's peak
// memory is measured on its own by /usr/bin/time. A third run of the desktop program shows only
// its splash window and reports what that cost. Prints figures (median of several runs) and how
// they compare with the goals (first paint at most 1.15 times the minimal program, memory at
// most 1.1 times); asserts nothing.
//
//   bench_startup [runs]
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
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace qv::bench;

// A month file of a well-used almanac: the day's own entries among a thousand of other days,
// and a reminder file with some reminders due.
void WriteFixture(const fs::path& data, const std::tm& today) {
    fs::create_directories(data);
    const std::string key = Two(today.tm_mon + 1) + Two(today.tm_mday);
    const std::string month = Two(today.tm_mon + 1);
    std::ofstream out(data / kMonthFiles[today.tm_mon], std::ios::binary | std::ios::trunc);
    for (int i = 0; i < 1000; ++i) {
        const int day = i % 28 + 1 == today.tm_mday ? 29 : i % 28 + 1;
        out << "B" << month << Two(day) << (1900 + i % 120) << " Someone else " << i << "\r\n";
    }
    for (int i = 0; i < 30; ++i) {
        out << "B" << key << (1930 + i * 2) << " Birthday of person " << i << "\r\n";
        if (i % 5 == 0)
            out << "B" << key << (1930 + i * 2) << "Cwith a second line of text\r\n";
    }
    for (int i = 0; i < 20; ++i)
        out << "S" << key << (1900 + i * 5) << " Something happened on this day, number " << i
            << "\r\n";
    out << "S" << key << "    0Every year on this day\r\n";
    std::ofstream reminders(data / "remind.qrv", std::ios::binary | std::ios::trunc);
    for (int i = 0; i < 200; ++i)
        reminders << "R" << Two(i % 12 + 1) << Two(i % 28 + 1) << "0000 Reminder " << i << "\r\n";
    for (int i = 0; i < 10; ++i)
        reminders << "R" << key << "0000 Due today " << i << "\r\n";
}

double MonotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Result {
    double milliseconds = 0;      // start to end of the process
    double paintMilliseconds = 0; // start to the first paint, as the program reported it
    long maxRssKiB = 0;
    int status = -1;
};

// Runs a probe, which prints the monotonic time of its first paint.
Result Run(const std::vector<std::string>& command, char** environment, const std::string& output,
           const std::string& memoryFile) {
    const double startedAt = MonotonicMilliseconds();
    const MeasuredRun run = RunMeasured(command, environment, output, memoryFile);
    Result result{run.milliseconds, 0, run.peakKiB, run.status};
    double paintedAt = 0;
    if (std::FILE* reported = std::fopen(output.c_str(), "r")) {
        if (std::fscanf(reported, "%lf", &paintedAt) == 1)
            result.paintMilliseconds = paintedAt - startedAt;
        std::fclose(reported);
    }
    return result;
}

// The splash probe prints how long the splash took from its making to its first paint.
double SplashMilliseconds(const std::string& output) {
    double milliseconds = 0;
    std::ifstream(output) >> milliseconds;
    return milliseconds;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    char pattern[] = "/tmp/quorvane-bench-startup-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path root = pattern;
    const fs::path data = root / "data";
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    WriteFixture(data, today);
    DesktopEnvironment environment(root, data);
    const std::string memoryFile = (root / "memory").string();

    // The same day text for the minimal program, as the command-line tool composes it.
    const std::string dayText = (root / "day.txt").string();
    if (Run({QUORVANE_CLI_BINARY, "show", "--dir", data.string()}, environment.Variables(), dayText,
            memoryFile)
            .status != 0) {
        std::fprintf(stderr, "quorvane-cli show failed\n");
        return 1;
    }

    const std::string paintTime = (root / "painted.txt").string();
    const std::vector<std::string> quorvane{QUORVANE_PROBE};
    const std::vector<std::string> splash{QUORVANE_PROBE, "--splash-only"};
    const std::vector<std::string> minimal{MINIMAL_PROBE, dayText};
    // One run each to fill the file cache, then alternate.
    Run(quorvane, environment.Variables(), paintTime, memoryFile);
    Run(minimal, environment.Variables(), paintTime, memoryFile);
    std::vector<double> quorvaneTimes, minimalTimes, quorvanePaints, minimalPaints, splashTimes;
    std::vector<long> quorvaneMemory, minimalMemory;
    for (int i = 0; i < runs; ++i) {
        environment.WriteSettings();
        const Result q = Run(quorvane, environment.Variables(), paintTime, memoryFile);
        const Result m = Run(minimal, environment.Variables(), paintTime, memoryFile);
        const Result s = Run(splash, environment.Variables(), paintTime, memoryFile);
        if (q.status != 0 || m.status != 0 || s.status != 0 || q.paintMilliseconds <= 0 ||
            m.paintMilliseconds <= 0) {
            std::fprintf(stderr, "a program failed (quorvane %d, minimal %d, splash %d)\n",
                         q.status, m.status, s.status);
            return 1;
        }
        quorvanePaints.push_back(q.paintMilliseconds);
        minimalPaints.push_back(m.paintMilliseconds);
        quorvaneTimes.push_back(q.milliseconds);
        minimalTimes.push_back(m.milliseconds);
        quorvaneMemory.push_back(q.maxRssKiB);
        minimalMemory.push_back(m.maxRssKiB);
        splashTimes.push_back(SplashMilliseconds(paintTime));
    }
    fs::remove_all(root);

    const double qPaint = Median(quorvanePaints);
    const double mPaint = Median(minimalPaints);
    const long qMemory = Median(quorvaneMemory);
    const long mMemory = Median(minimalMemory);
    std::printf("Start-up to the first painted day text, median of %d runs (%s):\n", runs,
                environment.OnDisplay() ? "on the display" : "offscreen");
    auto row = [](const char* name, double paint, const std::vector<double>& paints, double whole,
                  long memory) {
        std::printf("  %-9s first paint %7.1f ms (fastest %6.1f)   whole run %7.1f ms   "
                    "peak memory %5.1f MiB\n",
                    name, paint, *std::min_element(paints.begin(), paints.end()), whole,
                    memory / 1024.0);
    };
    row("quorvane", qPaint, quorvanePaints, Median(quorvaneTimes), qMemory);
    row("minimal", mPaint, minimalPaints, Median(minimalTimes), mMemory);
    const double timeRatio = qPaint / mPaint;
    const double memoryRatio = static_cast<double>(qMemory) / static_cast<double>(mMemory);
    std::printf("  splash window, from its making to its first paint: %.1f ms\n",
                Median(splashTimes));
    std::printf("  ratio: first paint %.3fx (goal 1.15x), memory %.3fx (goal 1.10x) -> %s\n",
                timeRatio, memoryRatio,
                timeRatio <= 1.15 && memoryRatio <= 1.1 ? "within" : "OVER");
    return 0;
}
