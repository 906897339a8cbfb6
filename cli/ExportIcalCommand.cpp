#include "cli/ExportIcalCommand.h"

#include "cli/DataFolderCheck.h"
#include "exchange/CalendarExport.h"
#include "store/AlmanacFolder.h"
#include "store/DataFileAccess.h"
#include "store/FileReplace.h"
#include "text/Translation.h"

#include <ctime>
#include <ostream>

namespace qv::cli {

CommandResult RunExportIcal(const ParsedArguments& arguments, CliContext& context) {
    const std::string target = arguments.positional.empty() ? "-" : arguments.positional[0];

    const DataDirectory dataDirectory = CommandDirectory(context, arguments);
    if (CommandResult folder = CheckDataFolder(dataDirectory); folder.status != kStatusDone)
        return folder;
    CalendarExportOptions options;
    options.stampSeconds = static_cast<std::int64_t>(std::time(nullptr));
    const CalendarExportResult exported = ExportAlmanacCalendar(dataDirectory.Path(), options);
    if (!exported.Ok())
        return CommandResult::Error(TrFormat("{1}\nNothing was written.", {exported.error}));
    if (target == "-") {
        context.out << exported.calendar;
        return FinishOutput(context, CommandResult::Done());
    }
    if (const int failure =
            ReplaceWholeFile(target, exported.calendar, DataFileMode(dataDirectory)).error;
        failure != 0)
        // Translators: {1} is a file, {2} why it could not be written.
        return CommandResult::Error(
            TrFormat("unable to write {1}: {2}. The file was left as it was.",
                     {target, DescribeError(failure)}));
    context.err << TrFormat("Exported the almanac to {1}.", {target}) << '\n';
    return CommandResult::Done();
}

} // namespace qv::cli
