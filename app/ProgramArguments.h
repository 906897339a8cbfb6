#pragma once

#include "text/Translation.h"

#include <string>
#include <vector>

namespace qv {

// What the desktop program was asked to do on its command line: run (optionally with a data
// file, whose folder's almanac the program shows at the file's month), print
// its help or version, or refuse an argument it does not know.
struct ProgramArguments {
    enum class Action { Run, Notify, Help, Version, Error };
    Action action = Action::Run;
    std::string file;  // a data file to open, if one was given
    bool demo = false; // run on a private copy of the demo almanac
    // A window of its own even when one is open already (else that one comes forward).
    bool newWindow = false;
    std::string error; // what was wrong, for Action::Error

    // `args` without the program name. Options the GUI toolkit took are already gone.
    static ProgramArguments Parse(const std::vector<std::string>& args);

    // A run on the user's own almanac: one window serves every start of it, so such a run can be
    // found by later starts. The demo is a private almanac of its own and never shares its window.
    bool ShowsTheUsersAlmanac() const { return action == Action::Run && !demo; }
    // A start that asks the window already open to come forward (and show its file) instead of
    // opening one more.
    bool JoinsTheOpenWindow() const { return ShowsTheUsersAlmanac() && !newWindow; }
    // `args` without the options the GUI toolkit takes for itself ("-style fusion",
    // "--platform=offscreen", ...), with their values: what Parse is given before the toolkit has
    // started, so that help, version and a refused option need no display.
    static std::vector<std::string> WithoutToolkitOptions(const std::vector<std::string>& args);

    // The catalog's key of the help; Tr() gives it in the user's language where it is printed.
    static constexpr const char* kUsage = QV_MESSAGE(
        "Usage: quorvane [--demo] [--new-window] [FILE]\n"
        "\n"
        "Quorvane, a personal almanac: shows the birthdays, events and reminders of the day.\n"
        "\n"
        "  FILE          a Quorvane data file (*.qrv); the program shows the almanac\n"
        "                of the folder that holds it at the file's month, for this run\n"
        "  --demo        open a private copy of the demo almanac; your settings and\n"
        "                data stay as they are, and changes to the demo go at exit\n"
        "  --new-window  open a window of its own: without it, a start while Quorvane\n"
        "                runs brings its open window forward, showing FILE there\n"
        "  --notify      send a desktop notification about today's birthdays, events\n"
        "                and reminders and the birthdays ahead, then exit without a\n"
        "                window\n"
        "  --help        show this help and exit\n"
        "  --version     show the version and exit\n");
};

} // namespace qv
