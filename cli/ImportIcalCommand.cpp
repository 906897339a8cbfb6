#include "cli/ImportIcalCommand.h"

#include "cli/DataFolderCheck.h"
#include "exchange/CalendarImport.h"
#include "exchange/StoredEntries.h"

#include <ostream>

namespace qv::cli {

namespace {

constexpr const char* kCommand = "quorvane-cli import-ical: ";

const char* Plural(int count) {
    return count == 1 ? "y" : "ies";
}

} // namespace

int RunImportIcal(std::vector<std::string> args, CliContext& context) {
    std::optional<std::string> directory;
    std::string error;
    if (!TakeDirectoryOption(args, directory, error)) {
        context.err << kCommand << error << '\n';
        return 2;
    }
    bool dryRun = false;
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        if (arg == "--dry-run")
            dryRun = true;
        else if (arg.size() > 1 && arg[0] == '-')
            return context.err << kCommand << "unknown option " << arg << '\n', 2;
        else
            files.push_back(arg);
    }
    if (files.size() != 1) {
        context.err << kCommand
                    << (files.empty() ? "name the calendar file (.ics)" : "too many arguments")
                    << "; use: import-ical FILE.ics [--dry-run] [--dir DIR]\n";
        return 2;
    }

    const DataDirectory dataDirectory = CommandDirectory(context, directory);
    if (!CheckDataFolder(dataDirectory, context.err, "import-ical"))
        return 1;
    const StoredEntriesResult almanac = ReadStoredEntries(dataDirectory.Path());
    if (!almanac.Ok()) {
        context.err << kCommand << almanac.error << "\nNothing was imported.\n";
        return 1;
    }
    const CalendarImportPlan plan = PlanCalendarImportFile(files[0], almanac.entries);
    if (!plan.Ok()) {
        context.err << kCommand << plan.error << "\nNothing was imported.\n";
        return 1;
    }

    std::vector<NewEntry> entries;
    for (const CalendarCandidate& candidate : plan.candidates) {
        if (candidate.state == CalendarCandidate::State::New)
            entries.push_back(candidate.entry);
        else if (candidate.state == CalendarCandidate::State::Skipped)
            context.out << "Skipped " << (candidate.title.empty() ? "an event" : candidate.title)
                        << ": " << candidate.reason << '\n';
    }

    const CalendarImportCounts counts = CountCandidates(plan.candidates);
    int status = 0;
    int added = counts.added;
    if (dryRun) {
        context.out << "Would add " << counts.added << " entr" << Plural(counts.added)
                    << (counts.added > 0 ? ":" : ".") << '\n';
        for (const CalendarCandidate& candidate : plan.candidates)
            if (candidate.state == CalendarCandidate::State::New)
                context.out << "  " << candidate.kindText << ' ' << candidate.whenText << "  "
                            << candidate.title << '\n';
    } else if (!entries.empty()) {
        TerminalPrompter prompter(context.err, true);
        const CalendarImportResult result = ImportCalendarEntries(dataDirectory, prompter, entries);
        added = result.added;
        if (!result.Ok()) {
            context.err << kCommand << "not all entries could be added: " << result.error << '\n';
            status = 1;
        } else if (result.notSynced) {
            status = 1; // the prompter said why
        }
    }
    context.out << (dryRun ? "Nothing was written: " : "") << added << " entr" << Plural(added)
                << (dryRun ? " to add, " : " added, ") << counts.present
                << " skipped as already present, " << counts.skipped
                << " skipped as the almanac cannot hold them exactly.\n";
    context.out.flush();
    return context.out.good() ? status : 1;
}

} // namespace qv::cli
