#include "cli/ImportIcalCommand.h"

#include "cli/DataFolderCheck.h"
#include "exchange/CalendarImport.h"
#include "exchange/EntryBatch.h"
#include "exchange/StoredEntries.h"

#include <ostream>

namespace qv::cli {

namespace {

const char* Plural(int count) {
    return count == 1 ? "y" : "ies";
}

} // namespace

CommandResult RunImportIcal(const ParsedArguments& arguments, CliContext& context) {
    const bool dryRun = arguments.Has("--dry-run");
    const std::string& file = arguments.positional[0];
    const DataDirectory dataDirectory = CommandDirectory(context, arguments);
    if (CommandResult folder = CheckDataFolder(dataDirectory); folder.status != kStatusDone)
        return folder;
    const StoredEntriesResult almanac = ReadStoredEntries(dataDirectory.Path());
    if (!almanac.Ok())
        return CommandResult::Error(almanac.error + "\nNothing was imported.");
    const CalendarImportPlan plan = PlanCalendarImportFile(file, almanac.entries);
    if (!plan.Ok())
        return CommandResult::Error(plan.error + "\nNothing was imported.");

    // Titles and reasons come from the calendar file: to a terminal, its control characters
    // are shown, not obeyed.
    std::vector<NewEntry> entries;
    for (const CalendarCandidate& candidate : plan.candidates) {
        if (candidate.state == CalendarCandidate::State::New)
            entries.push_back(candidate.entry);
        else if (candidate.state == CalendarCandidate::State::Skipped)
            context.out << "Skipped "
                        << (candidate.title.empty() ? "an event"
                                                    : ForOutput(context, candidate.title))
                        << ": " << ForOutput(context, candidate.reason) << '\n';
    }

    const CalendarImportCounts counts = CountCandidates(plan.candidates);
    CommandResult status = CommandResult::Done();
    int added = counts.added;
    if (dryRun) {
        context.out << "Would add " << counts.added << " entr" << Plural(counts.added)
                    << (counts.added > 0 ? ":" : ".") << '\n';
        for (const CalendarCandidate& candidate : plan.candidates)
            if (candidate.state == CalendarCandidate::State::New)
                context.out << "  " << candidate.kindText << ' ' << candidate.whenText << "  "
                            << ForOutput(context, candidate.title) << '\n';
    } else if (!entries.empty()) {
        TerminalPrompter prompter(context, true);
        const EntryBatchResult result = AddEntries(dataDirectory, prompter, entries);
        added = result.added;
        if (!result.Ok())
            status = CommandResult::Error("not all entries could be added: " + result.error);
        else if (result.notSynced)
            status = CommandResult::Error(); // the prompter said why
    }
    context.out << (dryRun ? "Nothing was written: " : "") << added << " entr" << Plural(added)
                << (dryRun ? " to add, " : " added, ") << counts.present
                << " skipped as already present, " << counts.skipped
                << " skipped as the almanac cannot hold them exactly.\n";
    if (!status.message.empty()) // the summary first, then what went wrong
        return FinishOutput(context, status);
    return FinishOutput(context, status,
                        dryRun || added == 0 ? "" : "The entries were added all the same.");
}

} // namespace qv::cli
