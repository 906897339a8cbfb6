#pragma once

// Helpers shared by the benchmark programs: running a child process with its time and peak
// memory, medians, and the data file names and fields the generated almanacs need.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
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

struct ChildRun {
    double seconds = 0;
    long maxRssKiB = 0;
    int status = -1; // exit status, -1 when killed by a signal
};

// Runs `args` (looked up on PATH) with its standard output sent to `output` (a real file: some
// programs, GNU grep among them, stop early when writing to /dev/null) and its error output to
// /dev/null; exits the benchmark when the program cannot be started.
inline ChildRun RunChild(const std::vector<std::string>& args, const std::string& output) {
    std::vector<char*> argv;
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss,
            WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

template <typename T> T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace qv::bench
