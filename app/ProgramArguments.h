#pragma once

#include <string>
#include <vector>

namespace qv {

// What the desktop program was asked to do on its command line: run (optionally with a data
// file, which the program answers by showing the current date from its data directory), print
// its help or version, or refuse an argument it does not know.
struct ProgramArguments {
    enum class Action { Run, Notify, Help, Version, Error };
    Action action = Action::Run;
    std::string file;  // a data file to open, if one was given
    std::string error; // what was wrong, for Action::Error

    // `args` without the program name. Options the GUI toolkit took are already gone.
    static ProgramArguments Parse(const std::vector<std::string>& args);

    static constexpr const char* kUsage =
        "Usage: quorvane [FILE]\n"
        "\n"
        "Quorvane, a personal almanac: shows the birthdays, events and reminders of the day.\n"
        "\n"
        "  FILE        a Quorvane data file (*.qrv); the program shows the current date\n"
        "              from its data directory\n"
        "  --notify    send a desktop notification about today's birthdays, events and\n"
        "              reminders and the birthdays ahead, then exit without a window\n"
        "  --help      show this help and exit\n"
        "  --version   show the version and exit\n";
};

} // namespace qv
