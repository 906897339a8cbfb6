/*
 * Runs import-ical: reads the almanac's stored entries, plans the calendar file's events against
 * them, reports each skipped event, then either lists what would be added or adds the new entries
 * in one batch. The folder check and both reads come before anything is written, so a failure
 * there leaves the almanac untouched. Once the plan is made, a closing summary with the counts is
 * printed before any error message.
 */
#include "cli/ImportIcalCommand.h"

#include "cli/DataFolderCheck.h"
#include "exchange/CalendarImport.h"
#include "exchange/EntryBatch.h"
#include "exchange/StoredEntries.h"
#include "text/Translation.h"

#include <ostream>

namespace qv::cli {

namespace {

std::string Count(int count) {
    return std::to_string(count);
}

} // namespace

CommandResult RunImportIcal(const ParsedArguments& arguments, CliContext& context) {
    const bool dryRun = arguments.Has("--dry-run");
    const std::string& file = arguments.positional[0];
    const DataDirectory dataDirectory = CommandDirectory(context, arguments);
    if (CommandResult folder = CheckDataFolder(dataDirectory); folder.status != kStatusDone)
        return folder;
    // The almanac is read whole first so the plan can mark events already stored as present rather
    // than new.
    const StoredEntriesResult almanac = ReadStoredEntries(dataDirectory.Path());
    if (!almanac.Ok())
        return CommandResult::Error(TrFormat("{1}\nNothing was imported.", {almanac.error}));
    const CalendarImportPlan plan = PlanCalendarImportFile(file, almanac.entries);
    if (!plan.Ok())
        return CommandResult::Error(TrFormat("{1}\nNothing was imported.", {plan.error}));

    // Titles and reasons come from the calendar file: to a terminal, its control characters
    // are shown, not obeyed.
    std::vector<NewEntry> entries;
    // Only New and Skipped candidates are acted on here: New ones are gathered for the batch, and
    // Skipped ones are reported with their reason, each text from the file passed through
    // ForOutput.
    for (const CalendarCandidate& candidate : plan.candidates) {
        if (candidate.state == CalendarCandidate::State::New)
            entries.push_back(candidate.entry);
        else if (candidate.state == CalendarCandidate::State::Skipped)
            // Translators: {1} is an event's title, {2} why it is skipped.
            context.out
                << (candidate.title.empty()
                        ? TrFormat("Skipped an event: {1}", {ForOutput(context, candidate.reason)})
                        : TrFormat("Skipped {1}: {2}", {ForOutput(context, candidate.title),
                                                        ForOutput(context, candidate.reason)}))
                << '\n';
    }

    const CalendarImportCounts counts = CountCandidates(plan.candidates);
    CommandResult status = CommandResult::Done();
    // Starts as the planned count, which a dry run or a run with no new entry keeps; a real batch
    // replaces it with what it actually added.
    int added = counts.added;
    if (dryRun) {
        const auto n = static_cast<unsigned long>(counts.added);
        // A colon ends the line when a list follows, a full stop when the count is zero.
        context.out << FormatMessage(
                           counts.added > 0
                               ? TrPlural("Would add {1} entry:", "Would add {1} entries:", n)
                               : TrPlural("Would add {1} entry.", "Would add {1} entries.", n),
                           {Count(counts.added)})
                    << '\n';
        for (const CalendarCandidate& candidate : plan.candidates)
            if (candidate.state == CalendarCandidate::State::New)
                context.out << "  " << candidate.kindText << ' ' << candidate.whenText << "  "
                            << ForOutput(context, candidate.title) << '\n';
    } else if (!entries.empty()) {
        TerminalPrompter prompter(context, true);
        const EntryBatchResult result = AddEntries(dataDirectory, prompter, entries);
        added = result.added;
        // A failed batch keeps its error text for after the summary; an unsynced one carries no
        // message, since the prompter has written why.
        if (!result.Ok())
            status = CommandResult::Error(
                TrFormat("not all entries could be added: {1}", {result.error}));
        else if (result.notSynced)
            status = CommandResult::Error(); // the prompter said why
    }
    // The plural form follows the number added, not the skipped counts.
    const auto n = static_cast<unsigned long>(added);
    // Translators: {1} is the number of entries, {2} and {3} numbers of events.
    const char* summary =
        dryRun ? TrPlural("Nothing was written: {1} entry to add, {2} skipped as already present, "
                          "{3} skipped as the almanac cannot hold them exactly.",
                          "Nothing was written: {1} entries to add, {2} skipped as already "
                          "present, {3} skipped as the almanac cannot hold them exactly.",
                          n)
               : TrPlural("{1} entry added, {2} skipped as already present, {3} skipped as the "
                          "almanac cannot hold them exactly.",
                          "{1} entries added, {2} skipped as already present, {3} skipped as the "
                          "almanac cannot hold them exactly.",
                          n);
    context.out << FormatMessage(summary,
                                 {Count(added), Count(counts.present), Count(counts.skipped)})
                << '\n';
    if (!status.message.empty()) // the summary first, then what went wrong
        return FinishOutput(context, status);
    // The note that entries were added all the same is passed only when a real run added some; for
    // a dry run or zero added it is empty.
    return FinishOutput(context, status,
                        dryRun || added == 0 ? "" : Tr("The entries were added all the same."));
}

} // namespace qv::cli
