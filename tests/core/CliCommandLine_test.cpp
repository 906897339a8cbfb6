/*
 * Pins down the command-line handling shared by all commands: "--" ending the options, uniform
 * errors and help built from the command table, and the date forms every date argument accepts. It
 * also covers how the data folder is chosen, how control characters are escaped for a terminal,
 * and the first run before the default folder exists. Most tests run the tool through test::RunCli
 * with a fixed today, a settings path, standard input and a CliSetting for environment and
 * terminal. The date tests call cli::ReadDayArgument and cli::ReadTypedDate directly.
 */
#include "QuorvaneVersion.h"
#include "cli/CliArguments.h"
#include "cli/CommandLine.h"
#include "dayview/DayDisplay.h"
#include "tests/support/CliRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using namespace qv;

namespace {

// A fixed today gives relative forms fixed answers, for instance tomorrow is 2026-12-13.
constexpr CalendarDate kToday{2026, 12, 12};

// Appends the folder option after all other arguments.
std::vector<std::string> With(std::vector<std::string> args, const test::TempDir& dir) {
    args.insert(args.end(), {"--dir", dir.Path()});
    return args;
}

} // namespace

// The add call stores "--dir=x" as text after "--"; every later row must treat "--" the same way,
// and the delete row removes that entry again.
TEST(CliCommandLine, DoubleDashEndsTheOptionsOfEveryCommand) {
    test::TempDir dir;
    dir.WriteEmptyAlmanac();
    // "--dir" after "--" is the entry's text, not a second folder.
    const test::CliRun add =
        test::RunCli({"add", "birthday", "03/16", "--dir", dir.Path(), "--", "--dir=x"});
    EXPECT_EQ(add.status, 0) << add.err;
    EXPECT_EQ(dir.Read("march.qrv"), test::CrLfLines({"B03160000 --dir=x"}));

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    // upcoming with nothing after "--" exits 1 and prints nothing, while from 2026-03-15 it finds
    // the 03-16 birthday. search finds "--dir=x" from "--DIR", so letter case does not matter.
    // delete reads both its date and its text after the folder option.
    const Case cases[] = {
        {{
             "upcoming",
             "--dir",
             dir.Path(),
             "--",
         },
         1,
         ""},
        {{"upcoming", "--from", "2026-03-15", "--dir", dir.Path(), "--"},
         0,
         "2026-03-16\tbirthday\t--dir=x\n"},
        {{"search", "--dir", dir.Path(), "--", "--DIR"}, 0, "03/16\tbirthday\t--dir=x\n"},
        {{"show", "--dir", dir.Path(), "--", "-1"}, 0, "\n\n"},
        {{"export-ical", "--dir", dir.Path(), "--"}, 0, ""},
        {{"delete", "--dir", dir.Path(), "2026-03-16", "--", "--dir=x"},
         0,
         "Deleted from " + dir.File("march.qrv") + ":\nB03160000 --dir=x\n"},
    };
    for (const Case& c : cases) {
        const test::CliRun run = test::RunCli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[0] << run.err;
        // export-ical prints a whole calendar, so only its start is checked.
        if (c.args[0] != "export-ical")
            EXPECT_EQ(run.out, c.out) << c.args[0];
        else
            EXPECT_TRUE(run.out.starts_with("BEGIN:VCALENDAR")) << run.out;
    }
    // Deleting the only line leaves march.qrv present but empty.
    EXPECT_EQ(dir.Read("march.qrv"), "");
}

// Every command in the table must refuse these with status 2, nothing on standard output, and
// exactly its name, the message and a hint to its own --help on standard error.
TEST(CliCommandLine, EveryCommandRefusesMalformedOptionsAlike) {
    test::TempDir dir;
    dir.WriteEmptyAlmanac();
    struct Case {
        std::vector<std::string> options;
        std::string message;
    };
    const Case cases[] = {
        {{"--frob"}, "unknown option --frob"},
        {{"-x"}, "unknown option -x"},
        {{"--dir=" + dir.Path(), "--dir", dir.Path()}, "--dir given twice"},
        {{"--help=yes"}, "--help takes no value"},
        {{"--dir"}, "--dir needs DIR"},
        {{"--dir="}, "--dir needs DIR"},
    };
    for (const cli::CommandSpec& command : cli::CommandTable()) {
        for (const Case& c : cases) {
            std::vector<std::string> args = {command.name};
            args.insert(args.end(), c.options.begin(), c.options.end());
            const test::CliRun run = test::RunCli(args);
            EXPECT_EQ(run.status, 2) << command.name << " " << c.message;
            EXPECT_EQ(run.err, "quorvane-cli " + command.name + ": " + c.message +
                                   "\nTry 'quorvane-cli " + command.name + " --help'.\n");
            EXPECT_EQ(run.out, "");
        }
        // A flag takes no value.
        for (const cli::OptionSpec& option : command.options) {
            // Only options without a value name are flags, and for each of them "=1" must be
            // refused by name.
            if (!option.valueName.empty())
                continue;
            const test::CliRun run = test::RunCli({command.name, option.name + "=1"});
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(run.err.find(option.name + " takes no value"), std::string::npos) << run.err;
        }
    }
    // What is missing is named by the table.
    const test::CliRun add = test::RunCli({"add", "birthday"});
    EXPECT_TRUE(add.err.starts_with("quorvane-cli add: missing TEXT; use: quorvane-cli add KIND "
                                    "[DATE] TEXT"))
        << add.err;
    const test::CliRun deleted = test::RunCli({"delete"});
    EXPECT_TRUE(deleted.err.starts_with("quorvane-cli delete: missing DATE;")) << deleted.err;

    // A password is refused, and never echoed: the command line is visible to every user.
    for (const char* option : {"--password=S3cret", "--password-file=S3cret"}) {
        const test::CliRun password = test::RunCli({"publish", option, "--to", "https://x/"});
        EXPECT_EQ(password.status, 2);
        EXPECT_TRUE(password.err.starts_with(
            "quorvane-cli publish: a password is never given on the command line;"))
            << password.err;
        // The secret must appear nowhere in standard error, and the same holds when search gets an
        // unknown option carrying it.
        EXPECT_EQ(password.err.find("S3cret"), std::string::npos) << password.err;
    }
    EXPECT_EQ(test::RunCli({"search", "--frob=S3cret", "x"}).err.find("S3cret"), std::string::npos);

    // Without a command, the unknown option is quoted and the hint points to the global help.
    const test::CliRun unknown = test::RunCli({"--frob"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "quorvane-cli: unknown option '--frob'\nTry 'quorvane-cli --help'.\n");
}

TEST(CliCommandLine, HelpAndVersionComeFromTheCommandTable) {
    const test::CliRun global = test::RunCli({"--help"});
    EXPECT_EQ(global.status, 0);
    EXPECT_EQ(global.out, cli::GlobalUsage());
    for (const cli::CommandSpec& command : cli::CommandTable()) {
        // Each command must appear in the global usage on a line indented by two spaces.
        EXPECT_NE(global.out.find("\n  " + command.name + " "), std::string::npos) << command.name;
        // All four forms must print the same help with nothing on standard error: -h works like
        // --help, a missing folder is never opened, and a trailing unknown option does not turn
        // help into an error.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{command.name, "--help"},
              {command.name, "-h"},
              {command.name, "--dir", "/nonexistent", "--help"},
              {command.name, "--help", "--frob"}}) {
            const test::CliRun help = test::RunCli(args);
            EXPECT_EQ(help.status, 0) << command.name << help.err;
            EXPECT_EQ(help.out, cli::CommandHelp(command));
            EXPECT_EQ(help.err, "");
        }
        // Each help text starts with its usage line and lists every argument and option on an
        // indented line, the shared --dir DIR option, and an example.
        const std::string help = cli::CommandHelp(command);
        EXPECT_TRUE(help.starts_with("Usage: quorvane-cli " + command.name + " ")) << help;
        for (const cli::ArgumentSpec& argument : command.arguments)
            EXPECT_NE(help.find("\n  " + argument.name + " "), std::string::npos) << help;
        for (const cli::OptionSpec& option : command.options)
            EXPECT_NE(help.find("\n  " + option.name), std::string::npos) << help;
        EXPECT_NE(help.find("\n  --dir DIR "), std::string::npos) << help;
        EXPECT_NE(help.find("Example:\n  quorvane-cli " + command.name + " "), std::string::npos)
            << help;
    }
    // "--help" after "--" is a text like any other.
    const test::CliRun text = test::RunCli({"search", "--dir", "/nonexistent", "--", "--help"});
    // After "--", search looks for the text "--help" in a missing folder, so it fails with status
    // 2 and prints no help.
    EXPECT_EQ(text.status, 2);
    EXPECT_EQ(text.out, "");

    const test::CliRun version = test::RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("quorvane-cli ") + kQuorvaneVersion + "\n");
}

// Worked examples from today, 2026-12-12: +20 gives day 32 of December, which has 31, so
// 2027-01-01; -12 gives day 0, so 2026-11-30; -365 crosses only the 28-day February of 2026 and
// lands on 2025-12-12; 3/5 takes today's year.
TEST(CliDates, EveryFormPeopleTypeIsRead) {
    struct Case {
        const char* text;
        CalendarDate date;
    };
    const Case cases[] = {
        {"2026-03-05", {2026, 3, 5}},
        {"1970-01-01", {1970, 1, 1}},
        {"2037-12-31", {2037, 12, 31}},
        {"03/05/1998", {1998, 3, 5}},
        {"3/5/1998", {1998, 3, 5}},
        {"3/5", {2026, 3, 5}},
        {"02/29/2024", {2024, 2, 29}},
        {"today", kToday},
        {"tomorrow", {2026, 12, 13}},
        {"yesterday", {2026, 12, 11}},
        {"+0", kToday},
        {"+20", {2027, 1, 1}},
        {"-365", {2025, 12, 12}},
        {"-12", {2026, 11, 30}},
    };
    for (const Case& c : cases) {
        const auto read = cli::ReadDayArgument(c.text, kToday);
        ASSERT_TRUE(read.Ok()) << c.text << ": " << read.Error();
        EXPECT_EQ(read->Iso(), c.date.Iso()) << c.text;
    }
    // A birthday may be older than the supported range; a date without a year keeps none.
    EXPECT_EQ(cli::ReadTypedDate("1890-02-28", kToday)->year, 1890);
    // A date typed without a year keeps none, so 29 February is accepted with no year to check it
    // against.
    EXPECT_FALSE(cli::ReadTypedDate("2/29", kToday)->year.has_value());
    EXPECT_EQ(cli::ReadTypedDate("2/29", kToday)->day, 29);
}

// Each message quotes the input and says how it was read: a month or day no year has, a day that
// year lacks (1900 is divisible by 100 but not by 400, so it has no 29 February), a date outside
// the range, or not a date at all, followed by the accepted forms.
TEST(CliDates, RefusalsNameWhatWasRead) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"2/30", "'2/30' is read as February 30, which no year has"},
        {"2025-02-29", "'2025-02-29' is read as February 29 2025, which that year does not have"},
        {"1900-02-29", "which that year does not have"},
        {"13/01", "'13/01' is read as month 13, day 1: there is no month 13"},
        {"2026-00-10", "there is no month 0"},
        {"1969-12-31", "'1969-12-31' is read as 1969-12-31, outside 1970-01-01 to 2037-12-31"},
        {"+9000", "outside 1970-01-01 to 2037-12-31"},
        {"3/5/26", "'3/5/26' is not a date (use YYYY-MM-DD, MM/DD/YYYY, MM/DD, today"},
        {"2026-3-05", "is not a date"},
        {"tomorow", "'tomorow' is not a date"},
        {"+", "is not a date"},
        {"+1d", "is not a date"},
        {"", "'' is not a date"},
        {"7/", "is not a date"},
        {"/4", "is not a date"},
        {"7/4/", "is not a date"},
    };
    for (const Case& c : cases) {
        const auto read = cli::ReadDayArgument(c.text, kToday);
        ASSERT_FALSE(read.Ok()) << c.text;
        EXPECT_NE(read.Error().find(c.message), std::string::npos) << read.Error();
    }
}

// The same forms work for add, show, upcoming and delete: an event or birthday keeps the year of
// the date, as S12132026 and B01051990 show.
TEST(CliDates, EveryDateArgumentTakesTheSameForms) {
    test::TempDir dir;
    dir.WriteEmptyAlmanac();
    const test::CliRun add = test::RunCli(With({"add", "event", "tomorrow", "Party"}, dir));
    EXPECT_EQ(add.status, 0) << add.err;
    EXPECT_EQ(dir.Read("december.qrv"), test::CrLfLines({"S12132026 Party"}));
    const test::CliRun birthday = test::RunCli(With({"add", "birthday", "1990-01-05", "Ann"}, dir));
    EXPECT_EQ(birthday.status, 0) << birthday.err;
    EXPECT_EQ(dir.Read("january.qrv"), test::CrLfLines({"B01051990 Ann"}));

    // A reminder or a weekday event takes a counted day without its year; a typed year stays
    // refused.
    const test::CliRun reminder = test::RunCli(With({"add", "reminder", "today", "Call"}, dir));
    EXPECT_EQ(reminder.status, 0) << reminder.err;
    EXPECT_TRUE(reminder.out.starts_with("Added reminder on 12/12 to ")) << reminder.out;
    EXPECT_EQ(dir.Read("remind.qrv"), test::CrLfLines({"R1212     Call"}));
    EXPECT_EQ(test::RunCli(With({"add", "reminder", "12/12/2026", "Call"}, dir)).status, 2);
    EXPECT_EQ(test::RunCli(With({"add", "event", "+1", "--only-on", "fri", "Fair"}, dir)).status,
              0);
    // The weekday-bound event, stored with digit 6 for a Friday and no year, goes ahead of the
    // dated line in december.qrv.
    EXPECT_EQ(dir.Read("december.qrv"), test::CrLfLines({"S1213    6Fair", "S12132026 Party"}));

    const test::CliRun show = test::RunCli(With({"show", "+1"}, dir));
    EXPECT_NE(show.out.find("Party"), std::string::npos) << show.out << show.err;
    const test::CliRun upcoming = test::RunCli(With({"upcoming", "--from", "12/13"}, dir));
    EXPECT_EQ(upcoming.out, "2026-12-13\tevent\tParty\n");
    // The refusal for --from is prefixed with the option's name, and the date message is the same
    // one the parser gives.
    const test::CliRun refused = test::RunCli(With({"upcoming", "--from", "12/32"}, dir));
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "quorvane-cli upcoming: --from: '12/32' is read as December 32, which "
                           "no year has\n");
    const test::CliRun deleted = test::RunCli(With({"delete", "tomorrow", "Party"}, dir));
    EXPECT_EQ(deleted.status, 0) << deleted.err;
    // Deleting by date and text removes only Party and keeps the Friday entry of the same day.
    EXPECT_EQ(dir.Read("december.qrv"), test::CrLfLines({"S1213    6Fair"}));
}

// Precedence is --dir, then QUORVANE_DIR, then QuorvDir from the settings file. Each folder holds
// one birthday whose title contains "e", so the single search result names the folder that was
// used.
TEST(CliDataFolderChoice, DirThenEnvironmentThenTheDesktopSetting) {
    test::TempDir given, environment, setting, config;
    for (const test::TempDir* dir : {&given, &environment, &setting})
        dir->WriteEmptyAlmanac();
    given.Write("march.qrv", test::CrLfLines({"B03050000 Given"}));
    environment.Write("march.qrv", test::CrLfLines({"B03050000 Environment"}));
    setting.Write("march.qrv", test::CrLfLines({"B03050000 Setting"}));
    config.Write("Quorvane.conf", "[Config]\nQuorvDir=" + setting.Path() + "\n");
    const std::string conf = config.File("Quorvane.conf");

    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> environment;
        const char* found;
    };
    const Case cases[] = {
        {{"search", "e", "--dir", given.Path()}, {{"QUORVANE_DIR", environment.Path()}}, "Given"},
        {{"search", "e"}, {{"QUORVANE_DIR", environment.Path()}}, "Environment"},
        {{"search", "e"}, {{"QUORVANE_DIR", ""}}, "Setting"}, // empty is unset
        {{"search", "e"}, {}, "Setting"},
    };
    for (const Case& c : cases) {
        // Each row brings its own environment through CliSetting, and the settings path points at
        // the config file naming the setting folder.
        test::CliSetting surroundings;
        surroundings.environment = c.environment;
        const test::CliRun run = test::RunCli(c.args, conf, "", kToday, surroundings);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, std::string("03/05\tbirthday\t") + c.found + "\n");
    }
}

TEST(CliTerminal, ControlCharactersAreShownOnlyToATerminal) {
    test::TempDir dir;
    dir.WriteEmptyAlmanac();
    // A title and a clear-screen sequence, a C1 introducer and a DEL: each would drive a terminal.
    const std::string hostile = "Esc \x1b]0;TITLE\x07\x1b[2J \xc2\x9b"
                                "31m \x7f end";
    const std::string shown = "Esc ^[]0;TITLE^G^[[2J \\u009b31m ^? end";
    dir.Write("july.qrv", "B07041980 " + hostile + "\r\nB07051980 Esc \x1b[2J\r\n");
    test::TempDir contacts;
    contacts.Write("c.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bob \x1b[2J\r\nBDAY:1990-05-05\r\n"
                            "END:VCARD\r\n");
    contacts.Write("c.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                            "BEGIN:VEVENT\r\nUID:a@elsewhere\r\nDTSTAMP:20261201T000000Z\r\n"
                            "SUMMARY:Cal \x1b[2J\r\nDTSTART;VALUE=DATE:20260706\r\n"
                            "RRULE:FREQ=YEARLY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // A sync tool's copy whose name holds the other device's user name, escape included.
    dir.Write("july (Bob\x1b[2J's conflicted copy 2026-12-13).qrv", "B07061980 Copy\r\n");

    const std::vector<std::string> uses[] = {
        {"show", "2026-07-04"},
        {"search", "Esc"},
        {"upcoming", "--from", "2026-07-04", "--days", "1"},
        {"upcoming", "--from", "2026-07-04", "--days", "1", "--format", "text"},
        {"import-contacts", "--dry-run", contacts.File("c.vcf")},
        {"import-ical", "--dry-run", contacts.File("c.ics")},
        {"merge-conflicts", "--dry-run"},
    };
    // For every use, the output to a terminal must hold none of the raw control bytes.
    for (const auto& use : uses) {
        SCOPED_TRACE(use[0]);
        test::CliSetting terminal;
        terminal.terminal = true;
        const test::CliRun toTerminal =
            test::RunCli(With(use, dir), "/nonexistent", "", kToday, terminal);
        const test::CliRun toFile = test::RunCli(With(use, dir));
        EXPECT_EQ(toTerminal.status, 0) << toTerminal.err;
        EXPECT_EQ(toTerminal.out.find('\x1b'), std::string::npos) << toTerminal.out;
        EXPECT_EQ(toTerminal.out.find('\x7f'), std::string::npos) << toTerminal.out;
        EXPECT_EQ(toTerminal.out.find("\xc2\x9b"), std::string::npos) << toTerminal.out;
        if (use[0] == "import-contacts" || use[0] == "import-ical")
            continue; // the contact and calendar readers leave out control characters themselves
        if (use[0] == "merge-conflicts") {
            // merge-conflicts shows the escaped file name to a terminal and the raw bytes of the
            // name to a file.
            EXPECT_NE(toTerminal.out.find("^[[2J"), std::string::npos) << toTerminal.out;
            EXPECT_NE(toFile.out.find("\x1b[2J"), std::string::npos) << toFile.out;
            continue;
        }
        EXPECT_NE(toTerminal.out.find(shown), std::string::npos) << toTerminal.out;
        // To a file or pipe the text stays as it is stored.
        EXPECT_NE(toFile.out.find(hostile), std::string::npos) << toFile.out;
    }
    test::CliSetting terminal;
    terminal.terminal = true;
    // A tab is no danger: it stays.
    const test::CliRun show =
        test::RunCli(With({"show", "2026-07-04"}, dir), "/nonexistent", "", kToday, terminal);
    // The tab after "In 1980:" reaches the terminal unchanged, while the escape in the title still
    // shows as ^[; the bracketed 46 matches 2026 minus 1980.
    EXPECT_NE(show.out.find("In 1980:\t[46]  Esc ^["), std::string::npos) << show.out;
    const test::CliRun deleted = test::RunCli(With({"delete", "2026-07-05", "Esc \x1b[2J"}, dir),
                                              "/nonexistent", "", kToday, terminal);
    EXPECT_EQ(deleted.status, 0) << deleted.err;
    // The echoed deleted line is escaped for the terminal just like any other shown text.
    EXPECT_EQ(deleted.out, "Deleted from " + dir.File("july.qrv") + ":\nB07051980 Esc ^[[2J\n");
}

// XDG_DATA_HOME points at an empty temporary home, so the default folder under it does not exist
// yet. The old value is restored right after the three runs and before any check, so later tests
// see the environment as it was.
TEST(CliFirstRun, TheDefaultFolderNotMadeYetShowsHowToBegin) {
    test::TempDir home;
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string saved = previous != nullptr ? previous : "";
    ::setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    const test::CliRun show = test::RunCli({"show"});
    // show must not create the default folder; it only explains how to begin.
    const bool madeByShow = home.Exists("Quorvane");
    // Any other folder that is missing is still an error: it was chosen.
    const test::CliRun chosen = test::RunCli({"show", "--dir", home.File("Quorvane")});
    const test::CliRun add = test::RunCli({"add", "birthday", "3/16", "Anna Berg"});
    if (previous != nullptr)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(show.status, 0) << show.err;
    EXPECT_EQ(show.err, "");
    EXPECT_EQ(show.out, "Events for December 12 2026:\n\nNo Date Information Saved for Today.\n" +
                            std::string(kFirstEntryHint) +
                            "\nFrom the terminal: quorvane-cli add birthday 03/16 \"Anna Berg\" "
                            "(see quorvane-cli add --help).\n");
    EXPECT_FALSE(madeByShow);
    // A folder named with --dir counts as chosen, so its absence is still an error with status 2.
    EXPECT_EQ(chosen.status, 2);
    // The hint works: the first entry from the terminal makes the folder as the first start does.
    EXPECT_EQ(add.status, 0) << add.err;
    // The add run creates the default folder itself, with the entry in march.qrv and an empty
    // remind.qrv beside it.
    EXPECT_EQ(home.Read("Quorvane/march.qrv"), test::CrLfLines({"B03160000 Anna Berg"}));
    EXPECT_TRUE(home.Exists("Quorvane/remind.qrv"));
}
