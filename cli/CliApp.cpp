#include "cli/CliApp.h"

#include "cli/AddCommand.h"
#include "cli/DeleteCommand.h"
#include "cli/ExportIcalCommand.h"
#include "cli/ImportContactsCommand.h"
#include "cli/PublishCommand.h"
#include "cli/SearchCommand.h"
#include "cli/ShowCommand.h"
#include "cli/UpcomingCommand.h"

#include <ostream>

namespace qv::cli {

namespace {

constexpr const char* kUsage =
    "Usage: quorvane-cli COMMAND [ARGUMENTS] [--dir DIR]\n"
    "\n"
    "Reads and changes the Quorvane almanac from the terminal.\n"
    "\n"
    "Commands:\n"
    "  show [YYYY-MM-DD]   print the entries of a day (default: today)\n"
    "  add birthday MM/DD[/YYYY] TEXT\n"
    "  add event MM/DD/YYYY TEXT\n"
    "  add event MM/DD --only-on today|sun|mon|tue|wed|thu|fri|sat TEXT\n"
    "  add reminder MM/DD [--until MM/DD] [--only-on sun..sat] TEXT\n"
    "  add reminder --any-month FROM-TO [--only-on sun..sat] TEXT\n"
    "                      add an entry; each line break in TEXT starts a further\n"
    "                      line, and TEXT \"-\" reads it from standard input\n"
    "  delete YYYY-MM-DD TEXT\n"
    "                      delete the entry of that day whose first line is TEXT\n"
    "                      (as shown by show), with its further lines\n"
    "  import-contacts FILE.vcf [--dry-run]\n"
    "                      add the birthdays of a vCard contacts file; those\n"
    "                      already present are skipped; --dry-run only lists\n"
    "                      what would be added\n"
    "  export-ical [FILE|-]\n"
    "                      write the almanac as an iCalendar file (default: to\n"
    "                      standard output) for any calendar program\n"
    "  publish [--to URL] [--user NAME] [--dry-run] [--ca-file FILE]\n"
    "                      make a CalDAV calendar hold exactly the almanac's\n"
    "                      events; --dry-run only lists what would change\n"
    "  search TEXT         list every entry holding TEXT (any case): when, kind and\n"
    "                      text; exit status 1 when nothing is found\n"
    "  upcoming [--days N] [--from YYYY-MM-DD] [--format lines|text]\n"
    "                      list the entries of the next N days (default 7 from\n"
    "                      today), one line each: date, kind and text, separated\n"
    "                      by tabs; exit status 1 when there are none\n"
    "\n"
    "Options:\n"
    "  --dir DIR           use DIR as the data directory instead of the one the\n"
    "                      desktop program is set to\n"
    "  --help              show this help\n";

struct Command {
    const char* name;
    int (*run)(std::vector<std::string> args, CliContext& context);
};

constexpr Command kCommands[] = {
    {"show", RunShow},
    {"add", RunAdd},
    {"delete", RunDelete},
    {"import-contacts", RunImportContacts},
    {"export-ical", RunExportIcal},
    {"publish", RunPublish},
    {"search", RunSearch},
    {"upcoming", RunUpcoming},
};

} // namespace

int RunCli(std::vector<std::string> args, CliContext& context) {
    if (args.empty()) {
        context.err << kUsage;
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        context.out << kUsage;
        return 0;
    }
    for (const Command& command : kCommands) {
        if (args[0] != command.name)
            continue;
        args.erase(args.begin());
        for (const std::string& arg : args) {
            if (arg == "--help" || arg == "-h") {
                context.out << kUsage;
                return 0;
            }
        }
        return command.run(std::move(args), context);
    }
    context.err << "quorvane-cli: unknown command '" << args[0] << "'\n\n" << kUsage;
    return 2;
}

} // namespace qv::cli
