#include "cli/CliApp.h"

#include "QuorvaneVersion.h"

#include "cli/AddCommand.h"
#include "cli/DeleteCommand.h"
#include "cli/ExportIcalCommand.h"
#include "cli/ImportContactsCommand.h"
#include "cli/ImportIcalCommand.h"
#include "cli/MergeConflictsCommand.h"
#include "cli/PublishCommand.h"
#include "cli/SearchCommand.h"
#include "cli/ShowCommand.h"
#include "cli/UpcomingCommand.h"

#include <ostream>

namespace qv::cli {

namespace {
using Arity = ArgumentSpec::Arity;
constexpr const char* kDateHelp = "a date: YYYY-MM-DD, MM/DD/YYYY, MM/DD, today,\ntomorrow, "
                                  "yesterday, +N or -N days";
} // namespace

// A new command is one row here and a run function taking the parsed arguments.
// NOLINTNEXTLINE(readability-function-size): a table, one row per command, reads best whole
const std::vector<CommandSpec>& CommandTable() {
    static const std::vector<CommandSpec> table = {
        {"show",
         "print the entries of a day (default: today)",
         {{"DATE", Arity::Optional, kDateHelp}},
         {{"--demo", "", "show the demo almanac installed with the program"},
          {"--format", "FORMAT", "text (as the desktop program shows the day) or json"}},
         {},
         "Prints the birthdays, events and reminders of a day as the desktop program\n"
         "shows them.",
         "quorvane-cli show tomorrow",
         RunShow},
        {"add",
         "add a birthday, event or reminder",
         {{"KIND", Arity::One, "birthday, event or reminder"},
          {"DATE", Arity::Optional,
           "the day; MM/DD alone makes a yearly entry (not\nwith --any-month)"},
          {"TEXT", Arity::One,
           "the entry's text; each line break starts a further\nline; \"-\" reads it from "
           "standard input"}},
         {{"--until", "MM/DD", "a reminder shown from DATE until this day"},
          {"--only-on", "WEEKDAY",
           "sun, mon, tue, wed, thu, fri or sat (and today for\nan event): shown only on that "
           "weekday"},
          {"--any-month", "FROM-TO", "a reminder on these days of every month (1-5)"}},
         {"birthday DATE TEXT", "event DATE TEXT", "event MM/DD --only-on today|WEEKDAY TEXT",
          "reminder MM/DD [--until MM/DD] [--only-on WEEKDAY] TEXT",
          "reminder --any-month FROM-TO [--only-on WEEKDAY] TEXT"},
         "Adds an entry to its data file, as the desktop program's editor does. A\n"
         "birthday's year is optional; an event needs one, or --only-on.",
         "quorvane-cli add birthday 03/16/1990 \"Anna Berg\"",
         RunAdd},
        {"delete",
         "delete an entry of a day by its first line",
         {{"DATE", Arity::One, kDateHelp},
          {"TEXT", Arity::One, "the entry's first line, as show prints it"}},
         {},
         {},
         "Deletes the entry of that day whose first line is TEXT, with its further\n"
         "lines, and prints what was removed. Exit status 1 when no entry matches.",
         "quorvane-cli delete 2026-03-16 \"Anna Berg\"",
         RunDelete},
        {"import-contacts",
         "add the birthdays of a vCard contacts file",
         {{"FILE", Arity::One, "a vCard contacts file (.vcf)"}},
         {{"--dry-run", "", "only list what would be added"},
          {"--format", "FORMAT", "text or json (with --dry-run)"},
          {"--no-anniversaries", "", "leave out the contacts' anniversaries"}},
         {},
         "Adds the birthdays and anniversaries of the contacts in FILE; those\n"
         "already present are skipped.",
         "quorvane-cli import-contacts --dry-run contacts.vcf",
         RunImportContacts},
        {"import-ical",
         "add the events of an iCalendar file",
         {{"FILE", Arity::One, "an iCalendar file (.ics)"}},
         {{"--dry-run", "", "only list what would be added"}},
         {},
         "Adds the events of FILE that the almanac can show on exactly their days;\n"
         "those already present are skipped, the others are listed with the reason\n"
         "each is skipped.",
         "quorvane-cli import-ical --dry-run calendar.ics",
         RunImportIcal},
        {"export-ical",
         "write the almanac as an iCalendar file",
         {{"FILE", Arity::Optional, "the file to write; \"-\" or none: standard output"}},
         {},
         {},
         "Writes the whole almanac as one iCalendar file for any calendar program.",
         "quorvane-cli export-ical almanac.ics",
         RunExportIcal},
        {"publish",
         "make a CalDAV calendar hold the almanac's events",
         {},
         {{"--to", "URL", "the calendar (default: the one the desktop program\nis set to)"},
          {"--user", "NAME", "the user name on the server"},
          {"--dry-run", "", "only list what would change; nothing is sent"},
          {"--ca-file", "FILE", "trust the server certificates this file holds"}},
         {},
         "Makes the CalDAV calendar hold exactly the almanac's events. The password\n"
         "comes from the PasswordCommand setting, the desktop keyring or ~/.netrc,\n"
         "never from the command line.",
         "quorvane-cli publish --dry-run --to https://dav.example.org/cal/",
         RunPublish},
        {"search",
         "list every entry holding a text (any case)",
         {{"TEXT", Arity::One, "the text to look for"}},
         {{"--format", "FORMAT", "lines (when, kind and text, tab-separated) or json"}},
         {},
         "Lists every entry holding TEXT, in any case: when, kind and text. Exit\n"
         "status 1 when nothing is found.",
         "quorvane-cli search anna",
         RunSearch},
        {"upcoming",
         "list the entries of the coming days",
         {},
         {{"--days", "N", "how many days, 1 to 366 (default 7)"},
          {"--from", "DATE", "the first day (default today)"},
          {"--format", "FORMAT",
           "lines (date, kind and text, tab-separated), text\n(as the day view) or json"}},
         {},
         "Lists the entries of the next N days, one line each. Exit status 1 when\n"
         "there are none.",
         "quorvane-cli upcoming --days 30 --format json",
         RunUpcoming},
        {"merge-conflicts",
         "merge the conflicting copies a file-sync tool left",
         {},
         {{"--dry-run", "", "only list what would be added"}},
         {},
         "Adds the entries of the conflicting copies a file-sync tool left in the\n"
         "data folder to their files, then moves each copy into the folder's\n"
         "conflicts/ folder.",
         "quorvane-cli merge-conflicts --dry-run",
         RunMergeConflicts},
    };
    return table;
}

int RunCli(std::vector<std::string> args, CliContext& context) {
    context.command.clear();
    if (args.empty()) {
        context.err << GlobalUsage();
        return kStatusError;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        context.out << GlobalUsage();
        return FinishOutput(context, CommandResult::Done()).status;
    }
    if (args[0] == "--version") {
        context.out << "quorvane-cli " << kQuorvaneVersion << '\n';
        return FinishOutput(context, CommandResult::Done()).status;
    }
    const CommandSpec* command = FindCommand(args[0]);
    if (command == nullptr) {
        context.err << "quorvane-cli: unknown " << (args[0].starts_with("-") ? "option" : "command")
                    << " '" << args[0] << "'\n"
                    << "Try 'quorvane-cli --help'.\n";
        return kStatusError;
    }
    context.command = command->name;
    args.erase(args.begin());
    const Checked<ParsedArguments> parsed = ParseArguments(*command, args);
    CommandResult result;
    if (!parsed.Ok()) {
        result = CommandResult::Error(parsed.Error() + "\nTry 'quorvane-cli " + command->name +
                                      " --help'.");
    } else if (parsed->Has("--help")) {
        context.out << CommandHelp(*command);
        result = FinishOutput(context, CommandResult::Done());
    } else {
        result = command->run(*parsed, context);
    }
    if (!result.message.empty())
        context.err << context.Prefix() << result.message << '\n';
    return result.status;
}

} // namespace qv::cli
