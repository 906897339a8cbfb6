#include "cli/ExportIcalCommand.h"

#include "cli/DataFolderCheck.h"
#include "exchange/CalendarExport.h"
#include "store/AlmanacFolder.h"
#include "store/DataFileAccess.h"
#include "store/FileReplace.h"

#include <ctime>
#include <ostream>

namespace qv::cli {

namespace {
constexpr const char* kCommand = "quorvane-cli export-ical: ";
} // namespace

int RunExportIcal(std::vector<std::string> args, CliContext& context) {
    std::optional<std::string> directory;
    std::string error;
    if (!TakeDirectoryOption(args, directory, error)) {
        context.err << kCommand << error << '\n';
        return 2;
    }
    for (const std::string& arg : args) {
        if (arg.size() > 1 && arg[0] == '-') {
            context.err << kCommand << "unknown option " << arg << '\n';
            return 2;
        }
    }
    if (args.size() > 1) {
        context.err << kCommand << "too many arguments; use: export-ical [FILE|-] [--dir DIR]\n";
        return 2;
    }
    const std::string target = args.empty() ? "-" : args[0];

    const DataDirectory dataDirectory = CommandDirectory(context, directory);
    if (!CheckDataFolder(dataDirectory, context.err, "export-ical"))
        return 1;
    CalendarExportOptions options;
    options.stampSeconds = static_cast<std::int64_t>(std::time(nullptr));
    const CalendarExportResult exported = ExportAlmanacCalendar(dataDirectory.Path(), options);
    if (!exported.Ok()) {
        context.err << kCommand << exported.error << "\nNothing was written.\n";
        return 1;
    }
    if (target == "-") {
        context.out << exported.calendar;
        context.out.flush();
        return context.out.good() ? 0 : 1;
    }
    // A new file is as private as the almanac it holds.
    if (const int failure =
            ReplaceWholeFile(target, exported.calendar, DataFileMode(dataDirectory)).error;
        failure != 0) {
        context.err << kCommand << "unable to write " << target << ": " << DescribeError(failure)
                    << ". The file was left as it was.\n";
        return 1;
    }
    context.err << "Exported the almanac to " << target << ".\n";
    return 0;
}

} // namespace qv::cli
