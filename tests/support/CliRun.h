#pragma once

#include "store/CalendarDate.h"

#include <map>
#include <string>
#include <vector>

namespace qv::test {

// What one in-process run of the command-line tool gave.
struct CliRun {
    int status = 0;
    std::string out;
    std::string err;
};

// The surroundings of an in-process run beyond its arguments.
struct CliSetting {
    std::map<std::string, std::string> environment; // nothing else is set
    bool terminal = false;                          // standard output is a terminal
};

// Runs the command-line tool in-process on `args` (without the program name): the desktop
// settings are read from `settingsFile`, standard input holds `input`, and today is `today`.
CliRun RunCli(std::vector<std::string> args, const std::string& settingsFile = "/nonexistent",
              const std::string& input = "", CalendarDate today = {2026, 12, 12},
              const CliSetting& setting = {});

} // namespace qv::test
