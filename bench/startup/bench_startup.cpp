// Start-up time and peak memory of the desktop program, from process start to the first paint
// of the day text, against a minimal Qt Widgets program that shows the same text the same way.
// Both run with a fixture data directory and a fresh settings folder; each prints the time of
// its first paint, and the whole run to the end of the process is timed too. Prints figures
// (median of several runs) and how they compare with the goal of 1.5 times the minimal program;
// asserts nothing.
//
//   bench_startup [runs]
// Without a display, the programs run on Qt's offscreen platform.

#include "bench/support/BenchSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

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

Result Run(const std::vector<std::string>& command, char** environment,
           const std::string& output = "/dev/null") {
    std::vector<char*> argv;
    for (const std::string& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Result result;
    const double startedAt = MonotonicMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return result;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    result.maxRssKiB = usage.ru_maxrss;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    posix_spawn_file_actions_destroy(&actions);
    double paintedAt = 0;
    if (std::FILE* reported = std::fopen(output.c_str(), "r")) {
        if (std::fscanf(reported, "%lf", &paintedAt) == 1)
            result.paintMilliseconds = paintedAt - startedAt;
        std::fclose(reported);
    }
    return result;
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
    const fs::path home = root / "home";
    const fs::path data = root / "data";
    const fs::path config = home / ".config";
    fs::create_directories(config / "Nevlan");
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    WriteFixture(data, today);
    const std::string settingsFile = (config / "Nevlan" / "Quorvane.conf").string();
    auto writeSettings = [&] {
        std::ofstream(settingsFile, std::ios::trunc)
            << "[Config]\nQuorvDir=" << data.string() << "/\n";
    };
    writeSettings();

    // The environment of the children: their own home and settings folder.
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        if (!variable.starts_with("HOME=") && !variable.starts_with("XDG_CONFIG_HOME="))
            variables.push_back(variable);
    }
    variables.push_back("HOME=" + home.string());
    variables.push_back("XDG_CONFIG_HOME=" + config.string());
    const bool display = std::getenv("DISPLAY") != nullptr ||
                         std::getenv("WAYLAND_DISPLAY") != nullptr ||
                         std::getenv("QT_QPA_PLATFORM") != nullptr;
    if (!display)
        variables.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);

    // The same day text for the minimal program, as the command-line tool composes it.
    const std::string dayText = (root / "day.txt").string();
    if (Run({QUORVANE_CLI_BINARY, "show", "--dir", data.string()}, environment.data(), dayText)
            .status != 0) {
        std::fprintf(stderr, "quorvane-cli show failed\n");
        return 1;
    }

    const std::string paintTime = (root / "painted.txt").string();
    const std::vector<std::string> quorvane{QUORVANE_PROBE};
    const std::vector<std::string> minimal{MINIMAL_PROBE, dayText};
    // One run each to fill the file cache, then alternate.
    Run(quorvane, environment.data(), paintTime);
    Run(minimal, environment.data(), paintTime);
    std::vector<double> quorvaneTimes, minimalTimes, quorvanePaints, minimalPaints;
    std::vector<long> quorvaneMemory, minimalMemory;
    for (int i = 0; i < runs; ++i) {
        writeSettings();
        const Result q = Run(quorvane, environment.data(), paintTime);
        const Result m = Run(minimal, environment.data(), paintTime);
        if (q.status != 0 || m.status != 0 || q.paintMilliseconds <= 0 ||
            m.paintMilliseconds <= 0) {
            std::fprintf(stderr, "a program failed (quorvane %d, minimal %d)\n", q.status,
                         m.status);
            return 1;
        }
        quorvanePaints.push_back(q.paintMilliseconds);
        minimalPaints.push_back(m.paintMilliseconds);
        quorvaneTimes.push_back(q.milliseconds);
        minimalTimes.push_back(m.milliseconds);
        quorvaneMemory.push_back(q.maxRssKiB);
        minimalMemory.push_back(m.maxRssKiB);
    }
    fs::remove_all(root);

    const double qPaint = Median(quorvanePaints);
    const double mPaint = Median(minimalPaints);
    const long qMemory = Median(quorvaneMemory);
    const long mMemory = Median(minimalMemory);
    std::printf("Start-up to the first painted day text, median of %d runs (%s):\n", runs,
                display ? "on the display" : "offscreen");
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
    std::printf("  ratio: first paint %.2fx, memory %.2fx (goal: at most 1.50x each) -> %s\n",
                timeRatio, memoryRatio, timeRatio <= 1.5 && memoryRatio <= 1.5 ? "within" : "OVER");
    return 0;
}
