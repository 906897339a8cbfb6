#pragma once

// Helpers shared by the benchmark programs: running a child process with its time and peak
// memory, medians, and the data file names and fields the generated almanacs need.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <utility>
#include <vector>

extern char** environ;

namespace qv::bench {

inline constexpr const char* kMonthFiles[] = {
    "january.qrv", "february.qrv", "march.qrv",     "april.qrv",   "may.qrv",      "june.qrv",
    "july.qrv",    "august.qrv",   "september.qrv", "october.qrv", "november.qrv", "december.qrv"};

// A day or month field: two digits.
inline std::string Two(int n) {
    return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

// The command-line tool to measure: $QUORVANE_BENCH_CLI when set (to compare two builds), else
// the one built with the benchmark.
#ifdef QUORVANE_CLI_BINARY
inline std::string CliBinary() {
    const char* chosen = std::getenv("QUORVANE_BENCH_CLI");
    return chosen != nullptr && *chosen != '\0' ? chosen : QUORVANE_CLI_BINARY;
}
#endif

// GNU time (Debian package "time"), which reports a command's peak memory on its own.
inline constexpr const char* kTimeProgram = "/usr/bin/time";

struct ChildRun {
    double seconds = 0;    // wall-clock time from start to exit
    double cpuSeconds = 0; // user and system time of the child
    int status = -1;       // exit status, -1 when killed by a signal
};

namespace detail {
// Starts `args` (looked up on PATH) in `environment` with its standard output sent to `output`
// and its error output to /dev/null; exits the benchmark when the program cannot be started.
inline pid_t SpawnWithOutput(const std::vector<std::string>& args, const std::string& output,
                             char** environment = environ) {
    std::vector<char*> argv;
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        // posix_spawnp returns its error instead of setting errno.
        std::fprintf(stderr, "%s cannot be started: %s%s\n", argv[0], std::strerror(failed),
                     args[0] == kTimeProgram ? " (install the package time)" : "");
        std::exit(1);
    }
    return pid;
}

// `args` run under GNU time, which writes the peak memory in KiB to the file `report`.
inline std::vector<std::string> UnderTime(const std::vector<std::string>& args,
                                          const std::string& report) {
    // The figure goes after a word of its own: time puts a line of its own before it when the
    // command exits with another status than 0 (a search that finds nothing exits with 1).
    std::vector<std::string> timed{kTimeProgram, "-f", "peak-kib %M", "-o", report};
    timed.insert(timed.end(), args.begin(), args.end());
    return timed;
}

// The peak memory GNU time wrote into `report` by UnderTime's format, in KiB; -1 when none.
inline long ReadPeakKiB(const std::string& report) {
    long kib = -1;
    if (FILE* file = std::fopen(report.c_str(), "r")) {
        char line[256];
        while (kib < 0 && std::fgets(line, sizeof line, file) != nullptr)
            if (std::sscanf(line, "peak-kib %ld", &kib) != 1)
                kib = -1;
        std::fclose(file);
    }
    return kib;
}

inline double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}
} // namespace detail

// Runs `args` (looked up on PATH) with its standard output sent to `output` (a real file: some
// programs, GNU grep among them, stop early when writing to /dev/null) and its error output to
// /dev/null; exits the benchmark when the program cannot be started.
//
// The child's peak memory is not taken from here: the ru_maxrss of a child started by a
// process includes that process's own size before the exec. PeakMemoryKiB measures it.
inline ChildRun RunChild(const std::vector<std::string>& args, const std::string& output) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = detail::SpawnWithOutput(args, output);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(end - start).count(),
            detail::Seconds(usage.ru_utime) + detail::Seconds(usage.ru_stime),
            WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// The peak resident memory of one run of `args` on its own, in KiB, as GNU time (/usr/bin/time,
// Debian package "time") reports it: time is a small program that forks before it runs the
// command, so the figure holds the command and not the benchmark's size. Kept apart from the
// timed runs because starting time costs milliseconds of its own.
inline long PeakMemoryKiB(const std::vector<std::string>& args, const std::string& output) {
    const std::string report = output + ".peak";
    int status = 0;
    waitpid(detail::SpawnWithOutput(detail::UnderTime(args, report), output), &status, 0);
    const long kib = detail::ReadPeakKiB(report);
    std::remove(report.c_str());
    if (kib < 0) {
        std::fprintf(stderr, "no peak memory for %s: is /usr/bin/time installed?\n",
                     args[0].c_str());
        std::exit(1);
    }
    return kib;
}

template <typename T> T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Median wall-clock and CPU seconds of one command's runs, and the status of its last run.
struct RunMedians {
    double seconds = 0;
    double cpuSeconds = 0;
    int lastStatus = -1;
};

// Runs two commands one after the other `rounds` times, so that both see the same machine
// state, each with its output in `output`.
inline std::pair<RunMedians, RunMedians> RunAlternately(const std::vector<std::string>& first,
                                                        const std::vector<std::string>& second,
                                                        int rounds, const std::string& output) {
    std::vector<double> seconds[2], cpuSeconds[2];
    RunMedians medians[2];
    for (int i = 0; i < rounds; ++i) {
        int which = 0;
        for (const std::vector<std::string>* command : {&first, &second}) {
            const ChildRun run = RunChild(*command, output);
            seconds[which].push_back(run.seconds);
            cpuSeconds[which].push_back(run.cpuSeconds);
            medians[which].lastStatus = run.status;
            ++which;
        }
    }
    for (int which = 0; which < 2 && rounds > 0; ++which) {
        medians[which].seconds = Median(seconds[which]);
        medians[which].cpuSeconds = Median(cpuSeconds[which]);
    }
    return {medians[0], medians[1]};
}

} // namespace qv::bench
