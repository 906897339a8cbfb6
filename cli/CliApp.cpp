/*
 * Holds the table of subcommands and the entry point that dispatches one command line through it.
 * RunCli handles an empty line, global help and --version itself. Otherwise it looks the first
 * word up with FindCommand, drops that word and parses the rest against the row with
 * ParseArguments. It then either reports the refusal, prints the command's help, or calls the
 * row's run function. A message in the returned result goes to the error stream after the
 * command's prefix, and the result's status becomes the exit status.
 */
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
#include "text/Translation.h"

#include <ostream>

namespace qv::cli {

namespace {
using Arity = ArgumentSpec::Arity;
// Help text shared by the DATE argument of show and delete. AppendItem indents the text after each
// line break under the help column, so the break keeps the wrapped help aligned.
constexpr const char* kDateHelp =
    QV_MESSAGE("a date: YYYY-MM-DD, MM/DD/YYYY, MM/DD, today,\ntomorrow, "
               "yesterday, +N or -N days");
} // namespace

// A new command is one row here and a run function taking the parsed arguments.
// NOLINTNEXTLINE(readability-function-size): a table, one row per command, reads best whole
const std::vector<CommandSpec>& CommandTable() {
    // Built once, on the first call, and returned by reference. FindCommand searches it and
    // GlobalUsage lists it in this row order. In each row, an argument marked Arity::One is
    // required, and ParseArguments refuses more positional words than the row lists. With add
    // given one positional word, for example, the required names are KIND and TEXT, so the refusal
    // reads "missing TEXT".
    static const std::vector<CommandSpec> table = {
        {"show",
         QV_MESSAGE("print the entries of a day (default: today)"),
         {{"DATE", Arity::Optional, kDateHelp}},
         {{"--demo", "", QV_MESSAGE("show the demo almanac installed with the program")},
          {"--format", "FORMAT",
           QV_MESSAGE("text (as the desktop program shows the day) or json")}},
         {},
         QV_MESSAGE("Prints the birthdays, events and reminders of a day as the desktop program\n"
                    "shows them."),
         "quorvane-cli show tomorrow",
         RunShow},
        {"add",
         QV_MESSAGE("add a birthday, event or reminder"),
         {{"KIND", Arity::One, QV_MESSAGE("birthday, event or reminder")},
          {"DATE", Arity::Optional,
           QV_MESSAGE("the day; MM/DD alone makes a yearly entry (not\nwith --any-month)")},
          {"TEXT", Arity::One,
           QV_MESSAGE(
               "the entry's text; each line break starts a further\nline; \"-\" reads it from "
               "standard input")}},
         {{"--until", "MM/DD", QV_MESSAGE("a reminder shown from DATE until this day")},
          {"--only-on", "WEEKDAY",
           QV_MESSAGE(
               "sun, mon, tue, wed, thu, fri or sat (and today for\nan event): shown only on that "
               "weekday")},
          {"--any-month", "FROM-TO", QV_MESSAGE("a reminder on these days of every month (1-5)")}},
         {"birthday DATE TEXT", "event DATE TEXT", "event MM/DD --only-on today|WEEKDAY TEXT",
          "reminder MM/DD [--until MM/DD] [--only-on WEEKDAY] TEXT",
          "reminder --any-month FROM-TO [--only-on WEEKDAY] TEXT"},
         QV_MESSAGE("Adds an entry to its data file, as the desktop program's editor does. A\n"
                    "birthday's year is optional; an event needs one, or --only-on."),
         "quorvane-cli add birthday 03/16/1990 \"Anna Berg\"",
         RunAdd},
        {"delete",
         QV_MESSAGE("delete an entry of a day by its first line"),
         {{"DATE", Arity::One, kDateHelp},
          {"TEXT", Arity::One, QV_MESSAGE("the entry's first line, as show prints it")}},
         {},
         {},
         QV_MESSAGE("Deletes the entry of that day whose first line is TEXT, with its further\n"
                    "lines, and prints what was removed. Exit status 1 when no entry matches."),
         "quorvane-cli delete 2026-03-16 \"Anna Berg\"",
         RunDelete},
        {"import-contacts",
         QV_MESSAGE("add the birthdays of a vCard contacts file"),
         {{"FILE", Arity::One, QV_MESSAGE("a vCard contacts file (.vcf)")}},
         {{"--dry-run", "", QV_MESSAGE("only list what would be added")},
          {"--format", "FORMAT", QV_MESSAGE("text or json (with --dry-run)")},
          {"--no-anniversaries", "", QV_MESSAGE("leave out the contacts' anniversaries")}},
         {},
         QV_MESSAGE("Adds the birthdays and anniversaries of the contacts in FILE; those\n"
                    "already present are skipped."),
         "quorvane-cli import-contacts --dry-run contacts.vcf",
         RunImportContacts},
        {"import-ical",
         QV_MESSAGE("add the events of an iCalendar file"),
         {{"FILE", Arity::One, QV_MESSAGE("an iCalendar file (.ics)")}},
         {{"--dry-run", "", QV_MESSAGE("only list what would be added")}},
         {},
         QV_MESSAGE("Adds the events of FILE that the almanac can show on exactly their days;\n"
                    "those already present are skipped, the others are listed with the reason\n"
                    "each is skipped."),
         "quorvane-cli import-ical --dry-run calendar.ics",
         RunImportIcal},
        {"export-ical",
         QV_MESSAGE("write the almanac as an iCalendar file"),
         {{"FILE", Arity::Optional,
           QV_MESSAGE("the file to write; \"-\" or none: standard output")}},
         {},
         {},
         QV_MESSAGE("Writes the whole almanac as one iCalendar file for any calendar program."),
         "quorvane-cli export-ical almanac.ics",
         RunExportIcal},
        {"publish",
         QV_MESSAGE("make a CalDAV calendar hold the almanac's events"),
         {},
         {{"--to", "URL",
           QV_MESSAGE("the calendar (default: the one the desktop program\nis set to)")},
          {"--user", "NAME", QV_MESSAGE("the user name on the server")},
          {"--dry-run", "", QV_MESSAGE("only list what would change; nothing is sent")},
          {"--ca-file", "FILE", QV_MESSAGE("trust the server certificates this file holds")}},
         {},
         QV_MESSAGE("Makes the CalDAV calendar hold exactly the almanac's events. The password\n"
                    "comes from the PasswordCommand setting, the desktop keyring or ~/.netrc,\n"
                    "never from the command line."),
         "quorvane-cli publish --dry-run --to https://dav.example.org/cal/",
         RunPublish},
        {"search",
         QV_MESSAGE("list every entry holding a text (any case)"),
         {{"TEXT", Arity::One, QV_MESSAGE("the text to look for")}},
         {{"--format", "FORMAT", QV_MESSAGE("lines (when, kind and text, tab-separated) or json")}},
         {},
         QV_MESSAGE("Lists every entry holding TEXT, in any case: when, kind and text. Exit\n"
                    "status 1 when nothing is found."),
         "quorvane-cli search anna",
         RunSearch},
        {"upcoming",
         QV_MESSAGE("list the entries of the coming days"),
         {},
         {{"--days", "N", QV_MESSAGE("how many days, 1 to 366 (default 7)")},
          {"--from", "DATE", QV_MESSAGE("the first day (default today)")},
          {"--format", "FORMAT",
           QV_MESSAGE(
               "lines (date, kind and text, tab-separated), text\n(as the day view) or json")}},
         {},
         QV_MESSAGE("Lists the entries of the next N days, one line each. Exit status 1 when\n"
                    "there are none."),
         "quorvane-cli upcoming --days 30 --format json",
         RunUpcoming},
        {"merge-conflicts",
         QV_MESSAGE("merge the conflicting copies a file-sync tool left"),
         {},
         {{"--dry-run", "", QV_MESSAGE("only list what would be added")}},
         {},
         QV_MESSAGE("Adds the entries of the conflicting copies a file-sync tool left in the\n"
                    "data folder to their files, then moves each copy into the folder's\n"
                    "conflicts/ folder."),
         "quorvane-cli merge-conflicts --dry-run",
         RunMergeConflicts},
    };
    return table;
}

// Takes the arguments by value because the command's name is erased from the front before parsing.
int RunCli(std::vector<std::string> args, CliContext& context) {
    // Cleared first so that messages before a command is found carry the bare "quorvane-cli: "
    // prefix, not a name left by an earlier run on the same context.
    context.command.clear();
    // An empty line is an error: the global usage goes to the error stream, not standard output.
    if (args.empty()) {
        context.err << GlobalUsage();
        return kStatusError;
    }
    // Help asked for is the answer, so it goes to standard output with a success status.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        context.out << GlobalUsage();
        // FinishOutput flushes standard output; a failed write turns the Done result into an
        // error, and only its status is returned here.
        return FinishOutput(context, CommandResult::Done()).status;
    }
    if (args[0] == "--version") {
        context.out << "quorvane-cli " << kQuorvaneVersion << '\n';
        return FinishOutput(context, CommandResult::Done()).status;
    }
    // Only the first word is looked up, so global help or --version placed after a command name go
    // to that command's parser instead.
    const CommandSpec* command = FindCommand(args[0]);
    if (command == nullptr) {
        // A first word starting with "-" is reported as an option, so "--dry-run" alone reads as
        // an unknown option rather than an unknown command.
        context.err << (args[0].starts_with("-")
                            ? TrFormat("quorvane-cli: unknown option '{1}'", {args[0]})
                            : TrFormat("quorvane-cli: unknown command '{1}'", {args[0]}))
                    << '\n'
                    << Tr("Try 'quorvane-cli --help'.") << '\n';
        return kStatusError;
    }
    // Set before parsing so that refusals and the command's own messages are prefixed with
    // "quorvane-cli NAME: ".
    context.command = command->name;
    args.erase(args.begin());
    const Checked<ParsedArguments> parsed = ParseArguments(*command, args);
    CommandResult result;
    // A refused line keeps the parser's reason and adds the command-specific help hint; the run
    // function is not called.
    if (!parsed.Ok()) {
        // Translators: {1} is why the arguments were refused, {2} the command's name.
        result = CommandResult::Error(
            TrFormat("{1}\nTry 'quorvane-cli {2} --help'.", {parsed.Error(), command->name}));
    } else if (parsed->Has("--help")) {
        context.out << CommandHelp(*command);
        result = FinishOutput(context, CommandResult::Done());
    } else {
        // The run function receives the parsed arguments and the same context, including its
        // streams, clock and settings accessors.
        result = command->run(*parsed, context);
    }
    // Messages from every branch above, including parse refusals, are written here once, after the
    // prefix.
    if (!result.message.empty())
        context.err << context.Prefix() << result.message << '\n';
    return result.status;
}

} // namespace qv::cli
