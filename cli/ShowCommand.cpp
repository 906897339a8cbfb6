#include "cli/ShowCommand.h"

#include "cli/CliArguments.h"
#include "cli/DataFolderCheck.h"
#include "cli/MergeConflictsCommand.h"
#include "dayview/DayDisplay.h"
#include "dayview/DayTextComposer.h"
#include "settings/SharedFiles.h"
#include "store/DayLoader.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <sys/stat.h>

namespace qv::cli {

namespace {
bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
} // namespace

int RunShow(std::vector<std::string> args, CliContext& context) {
    std::optional<std::string> directory;
    std::string error;
    if (!TakeDirectoryOption(args, directory, error)) {
        context.err << "quorvane-cli show: " << error << '\n';
        return 2;
    }
    // --demo: the demo almanac installed with the program, read as it is.
    const auto demo = std::find(args.begin(), args.end(), "--demo");
    if (demo != args.end()) {
        if (directory) {
            context.err << "quorvane-cli show: --demo and --dir exclude each other\n";
            return 2;
        }
        args.erase(demo);
        directory = DemoAlmanacFolder();
        if (!IsFolder(*directory)) {
            context.err << "quorvane-cli show: the demo almanac is not installed (" << *directory
                        << " is missing)\n";
            return 1;
        }
    }
    CalendarDate date = context.clock.Today();
    for (const std::string& arg : args) {
        if (arg.starts_with("-")) {
            context.err << "quorvane-cli show: unknown option " << arg << '\n';
            return 2;
        }
    }
    if (args.size() > 1) {
        context.err << "quorvane-cli show: too many arguments\n";
        return 2;
    }
    if (args.size() == 1) {
        const auto parsed = ParseIsoDate(args[0]);
        if (!parsed) {
            context.err << "quorvane-cli show: '" << args[0]
                        << "' is not a date from 1970-01-01 to 2037-12-31 (YYYY-MM-DD)\n";
            return 2;
        }
        date = *parsed;
    }

    const DataDirectory dataDirectory = CommandDirectory(context, directory);
    if (!CheckDataFolder(dataDirectory, context.err, "show"))
        return 1;
    WarnOfConflictCopies(dataDirectory, context.err);
    TerminalPrompter prompter(context.err, false); // showing never creates files
    // The text goes out as it is composed: a day's reminders can be many, and none of them is
    // needed again once written.
    std::optional<DayTextStream> text;
    const auto write = [&](std::string_view piece) { context.out << piece; };
    const LoadedDay loaded = ReadDayPassingReminders(
        dataDirectory, date, prompter,
        [&](const Day& day) { text.emplace(day, LineBreaks::Export, write); },
        [&](std::string_view line) {
            text->AddReminder(line);
            return true;
        });
    if (loaded.status == LoadedDay::Status::NoMonthFile) {
        context.err << kNoFileText << '\n';
        return 1;
    }
    if (!ReportPartialLoad(loaded, prompter))
        return 1;
    text->Finish();
    context.out.flush();
    return context.out.good() ? 0 : 1;
}

} // namespace qv::cli
