#include "cli/ExportIcalCommand.h"

#include "cli/DataFolderCheck.h"
#include "exchange/CalendarExport.h"
#include "store/AlmanacFolder.h"
#include "store/DataFileAccess.h"
#include "store/FileReplace.h"
#include "text/Translation.h"

#include <cerrno>
#include <ctime>
#include <ostream>

namespace qv::cli {

namespace {
// How much of the calendar is gathered before it goes to the file.
constexpr std::size_t kWriteChunk = std::size_t{256} * 1024;
} // namespace

CommandResult RunExportIcal(const ParsedArguments& arguments, CliContext& context) {
    const std::string target = arguments.positional.empty() ? "-" : arguments.positional[0];

    const DataDirectory dataDirectory = CommandDirectory(context, arguments);
    if (CommandResult folder = CheckDataFolder(dataDirectory); folder.status != kStatusDone)
        return folder;
    CalendarExportOptions options;
    options.stampSeconds = static_cast<std::int64_t>(std::time(nullptr));
    // The calendar is written as it is made, never held whole: to a file through a scratch file
    // that replaces it only once complete.
    bool anyWritten = false;
    std::string failure;
    if (target == "-") {
        failure = StreamAlmanacCalendar(dataDirectory.Path(), options, [&](std::string_view text) {
            anyWritten = true;
            context.out << text;
            return context.out.good(); // an output that failed needs no more events
        });
    } else {
        int writeError = 0;
        const int exportFailed = EIO; // any errno value: the scratch file is dropped
        const FileResult written = ReplaceWholeFileWith(
            target,
            [&](int fd, const FileOps& ops) {
                std::string buffer;
                const auto flush = [&] {
                    writeError = WriteAll(fd, buffer, ops);
                    buffer.clear();
                    return writeError == 0;
                };
                failure = StreamAlmanacCalendar(dataDirectory.Path(), options,
                                                [&](std::string_view text) {
                                                    buffer += text;
                                                    return buffer.size() < kWriteChunk || flush();
                                                });
                if (failure.empty() && writeError == 0)
                    flush();
                return !failure.empty() ? exportFailed : writeError;
            },
            DataFileMode(dataDirectory));
        if (failure.empty() && !written.Ok())
            // Translators: {1} is a file, {2} why it could not be written.
            return CommandResult::Error(
                TrFormat("unable to write {1}: {2}. The file was left as it was.",
                         {target, DescribeError(written.error)}));
    }
    if (!failure.empty())
        return CommandResult::Error(
            anyWritten ? TrFormat("{1}\nThe calendar written is incomplete.", {failure})
                       : TrFormat("{1}\nNothing was written.", {failure}));
    if (target == "-")
        return FinishOutput(context, CommandResult::Done());
    context.err << TrFormat("Exported the almanac to {1}.", {target}) << '\n';
    return CommandResult::Done();
}

} // namespace qv::cli
