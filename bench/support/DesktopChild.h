#pragma once

// Running a desktop probe program as a benchmark child: its own home and settings folder, the
// offscreen platform when there is no display, and its peak memory measured on its own by
// /usr/bin/time (a child's ru_maxrss read by the parent may include the parent's own size from
// before the exec).

#include "bench/support/BenchSupport.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace qv::bench {

// The environment of the probes: the benchmark's environment with HOME and XDG_CONFIG_HOME
// moved into `root`, no session bus, and a settings file there naming `dataDir` as the data
// directory.
class DesktopEnvironment {
public:
    DesktopEnvironment(const std::filesystem::path& root, const std::filesystem::path& dataDir)
        : config_(root / "home" / ".config") {
        std::filesystem::create_directories(config_ / "Nevlan");
        settingsFile_ = config_ / "Nevlan" / "Quorvane.conf";
        dataDir_ = dataDir.string();
        WriteSettings();
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string variable = *entry;
            if (!variable.starts_with("HOME=") && !variable.starts_with("XDG_CONFIG_HOME=") &&
                !variable.starts_with("DBUS_SESSION_BUS_ADDRESS="))
                variables_.push_back(variable);
        }
        variables_.push_back("HOME=" + (root / "home").string());
        variables_.push_back("XDG_CONFIG_HOME=" + config_.string());
        // No session bus: a Quorvane the user has open would otherwise take each timed start
        // over (its window coming forward), and the start would end without painting.
        variables_.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" +
                             (root / "no-session-bus").string());
        display_ = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr ||
                   std::getenv("QT_QPA_PLATFORM") != nullptr;
        if (!display_)
            variables_.push_back("QT_QPA_PLATFORM=offscreen");
        for (std::string& variable : variables_)
            pointers_.push_back(variable.data());
        pointers_.push_back(nullptr);
    }

    // The program stores its window's place when it closes: each run starts from the same file.
    void WriteSettings() const {
        std::ofstream(settingsFile_, std::ios::trunc) << "[Config]\nQuorvDir=" << dataDir_ << "/\n";
    }
    char** Variables() { return pointers_.data(); }
    bool OnDisplay() const { return display_; }

private:
    std::filesystem::path config_;
    std::filesystem::path settingsFile_;
    std::string dataDir_;
    bool display_ = false;
    std::vector<std::string> variables_;
    std::vector<char*> pointers_;
};

struct MeasuredRun {
    double milliseconds = 0; // start to end of the process
    long peakKiB = 0;        // as /usr/bin/time saw it
    int status = -1;
};

// Runs `command` under /usr/bin/time with its standard output sent to `output` (a real file)
// and its error output to /dev/null.
inline MeasuredRun RunMeasured(const std::vector<std::string>& command, char** environment,
                               const std::string& output, const std::string& memoryFile) {
    const std::vector<std::string> timed = detail::UnderTime(command, memoryFile);
    MeasuredRun result;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = detail::SpawnWithOutput(timed, output, environment);
    int status = 0;
    waitpid(pid, &status, 0);
    result.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.peakKiB = detail::ReadPeakKiB(memoryFile);
    return result;
}

} // namespace qv::bench
