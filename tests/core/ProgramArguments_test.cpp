/*
 * Tests how the desktop program reads its command line. Parse turns arguments into an action, a
 * file and an error text. A second group of checks decides whether a start shows the user's own
 * almanac and joins the window already open. WithoutToolkitOptions removes the GUI toolkit's own
 * options before Parse sees the rest. The last test checks how OpenedDataFile derives a folder and
 * a date to show from an opened file's path and today's date.
 */
#include "app/ProgramArguments.h"

#include <gtest/gtest.h>

using namespace qv;
using Action = ProgramArguments::Action;

TEST(ProgramArguments, FileHelpVersionAndRefusals) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::string file;
    };
    // A single bare name is the file, and "--" ends the options, so a name starting with '-'
    // becomes the file. Help anywhere wins over a file. An unknown long or short option, or a
    // second file, is an error.
    const Case cases[] = {
        {{}, Action::Run, ""},
        {{"/home/ann/almanac/july.qrv"}, Action::Run, "/home/ann/almanac/july.qrv"},
        {{"--", "-odd name.qrv"}, Action::Run, "-odd name.qrv"},
        {{"--help"}, Action::Help, ""},
        {{"a.qrv", "-h"}, Action::Help, ""},
        {{"--version"}, Action::Version, ""},
        {{"--frobnicate"}, Action::Error, ""},
        {{"-x"}, Action::Error, ""},
        {{"a.qrv", "b.qrv"}, Action::Error, ""},
    };
    for (const Case& c : cases) {
        const ProgramArguments parsed = ProgramArguments::Parse(c.args);
        EXPECT_EQ(parsed.action, c.action) << (c.args.empty() ? "" : c.args[0]);
        if (c.action == Action::Run) {
            EXPECT_EQ(parsed.file, c.file);
        }
        // The error text is non-empty exactly when the action is Error.
        EXPECT_EQ(parsed.error.empty(), c.action != Action::Error);
    }
}

// Which starts share the one window of the user's almanac: the demo is an almanac of its own,
// the login notice opens no window, and --new-window asks for one more on purpose.
TEST(ProgramArguments, WhichStartsJoinTheOpenWindow) {
    struct Case {
        std::vector<std::string> args;
        bool usersAlmanac;
        bool joins;
    };
    // Only plain Run starts join the open window. --new-window keeps the user's almanac but asks
    // for another window; after "--" the same word is just a file name. --demo, --notify and
    // --help show no user almanac and join nothing.
    const Case cases[] = {
        {{}, true, true},
        {{"/a/july.qrv"}, true, true},
        {{"--new-window"}, true, false},
        {{"/a/july.qrv", "--new-window"}, true, false},
        {{"--", "--new-window"}, true, true}, // a file of that name
        {{"--demo"}, false, false},
        {{"--demo", "--new-window"}, false, false},
        {{"--notify"}, false, false},
        {{"--help"}, false, false},
    };
    for (const Case& c : cases) {
        const ProgramArguments parsed = ProgramArguments::Parse(c.args);
        SCOPED_TRACE(c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(parsed.ShowsTheUsersAlmanac(), c.usersAlmanac);
        EXPECT_EQ(parsed.JoinsTheOpenWindow(), c.joins);
    }
    // --notify opens no window, so combining it with --new-window is refused with that reason as
    // the error text.
    const ProgramArguments notify = ProgramArguments::Parse({"--notify", "--new-window"});
    EXPECT_EQ(notify.action, Action::Error);
    EXPECT_EQ(notify.error, "--notify opens no window");
}

TEST(ProgramArguments, TheToolkitsOwnOptionsAreLeftToItBeforeAnyDisplay) {
    using Args = std::vector<std::string>;
    struct Case {
        Args args;
        Args kept;
    };
    // -style, -display and -platform are dropped together with the value that follows them.
    // --platform=offscreen and -reverse are dropped on their own. "-reverse=1" is not a toolkit
    // form and stays. Everything from "--" on is kept untouched.
    const Case cases[] = {
        {{"-style", "fusion", "a.qrv"}, {"a.qrv"}},
        {{"--platform=offscreen", "-reverse", "--demo"}, {"--demo"}},
        {{"-display", ":1", "--notify"}, {"--notify"}},
        {{"--frob", "-platform", "xcb"}, {"--frob"}},
        {{"-reverse=1"}, {"-reverse=1"}},
        {{"--", "-style", "x.qrv"}, {"--", "-style", "x.qrv"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramArguments::WithoutToolkitOptions(c.args), c.kept) << c.args[0];
    // What is left decides before the toolkit starts: an unknown option is refused.
    EXPECT_EQ(ProgramArguments::Parse(
                  ProgramArguments::WithoutToolkitOptions({"-style", "fusion", "--frob"}))
                  .action,
              Action::Error);
}
#include "app/OpenedDataFile.h"

TEST(OpenedDataFile, ShowsTheFilesFolderAtTodaysDayOfItsMonth) {
    struct Case {
        const char* path;
        CalendarDate today;
        const char* folder;
        CalendarDate date;
    };
    // The month named in the file name sets the month, in any letter case. Today's day is kept but
    // clamped to that month's last day: 31 December gives 28 February in 2026 and 29 February in
    // the leap year 2028. remind.qrv and a name that is no month keep today's date. A name with no
    // folder gets "./".
    const Case cases[] = {
        {"/home/ann/almanac/july.qrv", {2026, 12, 13}, "/home/ann/almanac/", {2026, 7, 13}},
        {"/a/February.QRV", {2026, 12, 31}, "/a/", {2026, 2, 28}},
        {"/a/february.qrv", {2028, 3, 30}, "/a/", {2028, 2, 29}},
        {"/a/april.qrv", {2026, 1, 31}, "/a/", {2026, 4, 30}},
        {"/a/remind.qrv", {2026, 12, 13}, "/a/", {2026, 12, 13}},
        {"/a/notes.qrv", {2026, 5, 2}, "/a/", {2026, 5, 2}},
        {"december.qrv", {2026, 6, 9}, "./", {2026, 12, 9}},
        {"/december.qrv", {2026, 6, 9}, "/", {2026, 12, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const OpenedDataFile opened = OpenedDataFile::Of(c.path, c.today);
        EXPECT_EQ(opened.folder, c.folder);
        EXPECT_EQ(opened.date, c.date);
    }
}
