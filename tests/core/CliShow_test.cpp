/*
 * Drives the show command through test::RunCli and through the built binary, checking exact
 * output, error text and exit status. Status 0 is success, 1 is a data file that cannot be read,
 * and 2 is malformed input. The data folder comes from --dir, from a settings file read by
 * IniSettingsReader, from XDG_DATA_HOME when there is no setting, or from the built-in demo
 * almanac. Further tests check how IniSettingsReader turns stored values into strings and numbers,
 * and that the installed translations reach the binary's output.
 */
#include "cli/CliArguments.h"
#include "cli/IniSettingsReader.h"
#include "dayview/DayDisplay.h"
#include "tests/support/CliRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <sys/stat.h>

using namespace qv;

namespace {
// The default settings path names no file, so unless a test passes a settings file, only the
// arguments and the environment choose the data folder.
test::CliRun RunIn(const std::vector<std::string>& args,
                   const std::string& settingsPath = "/nonexistent") {
    return test::RunCli(args, settingsPath);
}
} // namespace

TEST(CliShow, PrintsTheExportTextOfTheDay) {
    test::TempDir dir;
    dir.Write("march.qrv", test::CrLfLines({"B03051950 Grandmother"}));
    // An empty reminder file loads without complaint; MissingFilesAreNeverCreated shows that a
    // missing one gives an error line.
    dir.Write("remind.qrv", "");
    const test::CliRun run = RunIn({"show", "1998-03-05", "--dir", dir.Path()});
    EXPECT_EQ(run.status, 0);
    // The bracketed number is the shown year minus the year after "In": 1998 − 1950 = 48.
    EXPECT_EQ(run.out, "Events for March 05 1998:\n\n\nHappy Birthday To...\n\n\nIn 1950:\t[48]  "
                       "Grandmother\n\n\n");
    EXPECT_EQ(run.err, "");

    // Without a date it shows today; the directory setting comes from the settings file.
    dir.Write("december.qrv", test::CrLfLines({"S1212    0Every year"}));
    // dir.Path() ends with a separator, as the error text in the next test shows, so the stored
    // folder ends with one too.
    dir.Write("Quorvane.conf", "[Config]\nQuorvDir=" + dir.Path() + "\n");
    const test::CliRun today = RunIn({"show"}, dir.File("Quorvane.conf"));
    EXPECT_EQ(today.status, 0);
    // With no date argument, the title is the day the run treats as today.
    EXPECT_EQ(today.out, "Events for December 12 2026:\n\n\tEvery year\n\n\n");
}

TEST(CliShow, MissingFilesAreNeverCreated) {
    test::TempDir dir;
    const test::CliRun run = RunIn({"show", "2026-03-05", "--dir", dir.Path()});
    // A missing month file fails the command with status 1, two error lines and no output.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quorvane-cli show: The file " + dir.Path() +
                           "march.qrv not Found.\nquorvane-cli show: " + kNoFileText + "\n");
    EXPECT_FALSE(dir.Exists("march.qrv"));

    dir.Write("march.qrv", "");
    const test::CliRun noReminders = RunIn({"show", "2026-03-05", "--dir=" + dir.Path()});
    // A missing reminder file is only a warning: status stays 0 and the day is still printed, here
    // with no entries.
    EXPECT_EQ(noReminders.status, 0);
    EXPECT_EQ(noReminders.out, "\n\n");
    EXPECT_EQ(noReminders.err, "quorvane-cli show: The file " + dir.Path() +
                                   "remind.qrv not Found.\nquorvane-cli show: Unable to load "
                                   "reminders\n");
    EXPECT_FALSE(dir.Exists("remind.qrv"));
}

TEST(CliShow, WithoutASettingTheFirstStartsFolderIsRead) {
    test::TempDir dir;
    ASSERT_EQ(::mkdir(dir.File("Quorvane").c_str(), 0700), 0);
    dir.Write("Quorvane/march.qrv", test::CrLfLines({"B03051950 Grandmother"}));
    dir.Write("Quorvane/remind.qrv", "");
    const char* previous = std::getenv("XDG_DATA_HOME");
    // The value is copied before setenv runs, since setenv may reuse the storage getenv returned.
    const std::string saved = previous != nullptr ? previous : "";
    ::setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    // With no settings file, the folder read is Quorvane under XDG_DATA_HOME.
    const test::CliRun run = RunIn({"show", "1998-03-05"});
    // The variable is restored before any expectation is checked, so later tests in this process
    // see the environment as it was.
    if (previous != nullptr)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Grandmother"), std::string::npos);
}

TEST(CliShow, TheDemoAlmanacShowsADayWithEntries) {
    const test::CliRun run = RunIn({"show", "--demo", "2026-07-20"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("Events for July 20 2026:")) << run.out;
    EXPECT_NE(run.out.find("In 1969:"), std::string::npos) << run.out;

    const test::CliRun both = RunIn({"show", "--demo", "--dir", "/tmp"});
    // --demo combined with --dir is a usage error, so the status is 2, not 1.
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("--demo and --dir"), std::string::npos);
}

TEST(CliShow, RefusesMalformedInput) {
    // In order: month 13, 29 February in a non-leap year, years before 1970 and after 2037, a
    // two-digit year, a one-digit month, an unknown option, two dates, --dir without a value, an
    // unknown command and no arguments at all.
    const std::vector<std::string> bad[] = {
        {"show", "2026-13-01"},
        {"show", "2026-02-29"},
        {"show", "1969-12-31"},
        {"show", "2038-01-01"},
        {"show", "26-12-01"},
        {"show", "2026-1-01"},
        {"show", "--frobnicate"},
        {"show", "2026-01-01", "2026-01-02"},
        {"show", "--dir"},
        {"frobnicate"},
        {},
    };
    for (const auto& args : bad) {
        const test::CliRun run = RunIn(args);
        // The last argument names the failing case; the empty list is reported as "".
        EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args.back());
        EXPECT_FALSE(run.err.empty());
        EXPECT_EQ(run.out, "");
    }
    const test::CliRun help = RunIn({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("  show "), std::string::npos);
}

TEST(CliShow, TheBuiltBinaryRuns) {
    test::TempDir dir;
    dir.Write("january.qrv", test::CrLfLines({"B01011970 New year"}));
    dir.Write("remind.qrv", test::CrLfLines({"R00010031 Every day"}));
    // QUORVANE_CLI_BINARY is the path of the built tool; its standard output is redirected into
    // the test folder and compared whole.
    const std::string command = std::string(QUORVANE_CLI_BINARY) + " show 2000-01-01 --dir " +
                                dir.Path() + " > " + dir.File("out.txt");
    ASSERT_EQ(std::system(command.c_str()), 0);
    // [30] is 2000 − 1970, and the reminder follows the "And Remember..." heading.
    EXPECT_EQ(dir.Read("out.txt"),
              "Events for January 01 2000:\n\n\nHappy Birthday To...\n\n\nIn "
              "1970:\t[30]  New year\n\n\n\nAnd Remember...\n\n\nEvery day\n\n");
}

TEST(IniSettingsReader, ReadsWhatTheDesktopSettingsStoreWrites) {
    struct Case {
        const char* stored;
        const char* value;
    };
    // Quoting keeps commas and outer spaces, a doubled backslash gives one, a \x escape becomes
    // the UTF-8 bytes listed, "@@" gives "@" and \t gives a tab.
    const Case cases[] = {
        {"/home/ann/almanac/", "/home/ann/almanac/"},
        {"\"/home/ann/my, files/\"", "/home/ann/my, files/"},
        {"\" /lead and trail \"", " /lead and trail "},
        {"/a\\\\b/", "/a\\b/"},
        {"/caf\\xe9/", "/caf\xc3\xa9/"},
        {"@@at", "@at"},
        {"tab\\there", "tab\there"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        // A [General] section comes first, so the lookup must keep to [Config]. WindowSizeY holds
        // text, so GetInt falls back to its default, just as it does for a missing key.
        dir.Write("q.conf", std::string("[General]\nx=1\n[Config]\nQuorvDir=") + c.stored +
                                "\nWindowSizeX=640\nWindowSizeY=garbage\n");
        const IniSettingsReader reader(dir.File("q.conf"));
        EXPECT_EQ(reader.GetString("Config", "QuorvDir", "none"), c.value) << c.stored;
        EXPECT_EQ(reader.GetInt("Config", "WindowSizeX", 600), 640);
        EXPECT_EQ(reader.GetInt("Config", "WindowSizeY", 600), 600);
        EXPECT_EQ(reader.GetInt("Config", "Missing", 7), 7);
    }
}

// The installed catalogs speak through the built tool: the day title in the language's own
// order and words, the headings translated; the C locale keeps every byte English.
TEST(CliShow, TheBuiltBinarySpeaksTheUsersLanguage) {
    test::TempDir dir;
    dir.Write("december.qrv", test::CrLfLines({"B12131996 Lucy"}));
    dir.Write("remind.qrv", test::CrLfLines({"R00010031 Every day"}));
    struct Case {
        const char* environment;
        const char* expected;
    };
    const Case cases[] = {
        {"LANG=C.UTF-8 LANGUAGE=de",
         "Ereignisse am 13. Dezember 2026:\n\n\nHerzlichen Glückwunsch zum Geburtstag...\n\n\n"
         "Im Jahr 1996:\t[30]  Lucy\n\n\n\nUnd nicht vergessen...\n\n\nEvery day\n\n"},
        {"LANG=C.UTF-8 LANGUAGE=fr",
         "Événements du 13 décembre 2026\u00a0:\n\n\nJoyeux anniversaire à...\n\n\n"
         "En 1996\u00a0:\t[30]  Lucy\n\n\n\nEt n'oubliez pas...\n\n\nEvery day\n\n"},
        {"LANG=C.UTF-8 LANGUAGE=es", "Acontecimientos del 13 de diciembre de 2026:"},
        {"LC_ALL=C LANGUAGE=fr",
         "Events for December 13 2026:\n\n\nHappy Birthday To...\n\n\nIn 1996:\t[30]  Lucy\n\n\n\n"
         "And Remember...\n\n\nEvery day\n\n"},
    };
    for (const Case& c : cases) {
        // Clearing LC_ALL and LC_MESSAGES lets LANG and LANGUAGE decide the language. In the last
        // case LC_ALL=C is set again, so the C locale wins over LANGUAGE and the output stays
        // English.
        const std::string command = std::string("env -u LC_ALL -u LC_MESSAGES ") + c.environment +
                                    " " + QUORVANE_CLI_BINARY + " show 2026-12-13 --dir " +
                                    dir.Path() + " > " + dir.File("out.txt");
        ASSERT_EQ(std::system(command.c_str()), 0) << c.environment;
        const std::string out = dir.Read("out.txt");
        // Only the start of the output is compared, which lets the Spanish case check the title
        // alone. The reminder text is user data and stays as written in every language.
        EXPECT_EQ(out.substr(0, std::string(c.expected).size()), c.expected) << c.environment;
    }
}

// Words inside a translated sentence come from the catalog too: a weekday is never left English.
TEST(CliShow, TheBuiltBinaryNamesWeekdaysInTheUsersLanguage) {
    test::TempDir dir;
    // German is chosen through LANGUAGE over a C.UTF-8 locale, the same way as in the cases above.
    const std::string command =
        std::string("env -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 LANGUAGE=de ") +
        QUORVANE_CLI_BINARY + " add event 12/13 --only-on sun Adventskaffee --dir " + dir.Path() +
        " > " + dir.File("out.txt");
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_NE(dir.Read("out.txt").find("wenn der Tag auf einen Sonntag f\xC3\xA4llt"),
              std::string::npos)
        << dir.Read("out.txt");
}
