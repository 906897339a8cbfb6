#include "cli/ImportContactsCommand.h"

#include "cli/DataFolderCheck.h"
#include "cli/JsonOutput.h"
#include "exchange/BirthdayImport.h"
#include "exchange/VCardReader.h"
#include "store/CalendarDate.h"

#include <algorithm>
#include <ostream>

namespace qv::cli {

namespace {

const char* Plural(int count) {
    return count == 1 ? "" : "s";
}

// "Would add N birthdays:" (or anniversaries) and one line for each.
void ListNewEntries(std::ostream& out, const std::vector<BirthdayCandidate>& candidates,
                    EntryKind kind, int count) {
    out << "Would add " << count
        << (kind == EntryKind::Birthday
                ? std::string(" birthday") + Plural(count)
                : std::string(count == 1 ? " anniversary" : " anniversaries"))
        << (count > 0 ? ":" : ".") << '\n';
    for (const BirthdayCandidate& candidate : candidates)
        if (candidate.state == BirthdayCandidate::State::New && candidate.kind == kind)
            out << "  " << candidate.whenText << "  " << candidate.name
                << (candidate.warning.empty() ? "" : "  (" + candidate.warning + ")") << '\n';
}

// The entries of the new candidates; prints why each contact left out is skipped.
std::vector<NewEntry> NewEntriesTellingSkipped(std::ostream& out,
                                               const std::vector<BirthdayCandidate>& candidates) {
    std::vector<NewEntry> entries;
    for (const BirthdayCandidate& candidate : candidates) {
        if (candidate.state == BirthdayCandidate::State::New)
            entries.push_back(candidate.entry);
        else if (candidate.state == BirthdayCandidate::State::NoBirthday ||
                 candidate.state == BirthdayCandidate::State::Refused)
            out << "Skipped " << (candidate.name.empty() ? "a contact" : candidate.name) << ": "
                << candidate.reason << '\n';
    }
    return entries;
}

// What an import added, or a dry run would add, and what it found present.
struct ImportTotals {
    int added = 0;
    int addedAnniversaries = 0;
    int present = 0;
};

// The closing line: "9 birthdays added, 1 skipped as already present, ...".
void PrintSummary(std::ostream& out, bool dryRun, bool anyAnniversary, const ImportTotals& totals,
                  const BirthdayImportCounts& counts) {
    out << (dryRun ? "Nothing was written: " : "") << totals.added << " birthday"
        << Plural(totals.added);
    if (anyAnniversary)
        out << " and " << totals.addedAnniversaries << " anniversar"
            << (totals.addedAnniversaries == 1 ? "y" : "ies");
    out << (dryRun ? " to add, " : " added, ") << totals.present << " skipped as already present, "
        << counts.noBirthday << " skipped for having no usable birthday";
    if (counts.noAnniversaryDate > 0)
        out << ", " << counts.noAnniversaryDate << " for having no usable anniversary";
    if (counts.refused > 0)
        out << ", " << counts.refused << " skipped for a name that cannot be stored";
    out << ".\n";
}

} // namespace

CommandResult RunImportContacts(const ParsedArguments& arguments, CliContext& context) {
    const bool dryRun = arguments.Has("--dry-run");
    const std::string format = arguments.Value("--format").value_or("text");
    if (!IsFormat(format, {"text", "json"}))
        return CommandResult::Error("--format takes text or json, not '" + format + "'");
    if (format == "json" && !dryRun)
        return CommandResult::Error("--format json goes with --dry-run");
    const VCardReadResult read = VCardReader().ReadFile(arguments.positional[0]);
    if (!read.Ok())
        return CommandResult::Error(read.message + "\nNothing was imported.");
    const DataDirectory dataDirectory = CommandDirectory(context, arguments);
    if (CommandResult folder = CheckDataFolder(dataDirectory); folder.status != kStatusDone)
        return folder;

    std::vector<BirthdayCandidate> candidates =
        PlanBirthdayImport(read.contacts, context.clock.Today().year);
    if (arguments.Has("--no-anniversaries"))
        std::erase_if(candidates, [](const BirthdayCandidate& candidate) {
            return candidate.kind != EntryKind::Birthday;
        });
    if (dryRun) {
        // An import decides again under the lock of each file; a dry run only looks.
        if (const std::string readError = MarkPresentEntries(dataDirectory.Path(), candidates);
            !readError.empty())
            return CommandResult::Error(readError + "\nNothing was imported.");
    }
    if (format == "json") {
        context.out << ImportPlanJson(arguments.positional[0], candidates);
        return FinishOutput(context, CommandResult::Done());
    }
    // Names and reasons come from the contacts file: to a terminal, its control characters are
    // shown, not obeyed.
    for (BirthdayCandidate& candidate : candidates) {
        candidate.name = ForOutput(context, candidate.name);
        candidate.warning = ForOutput(context, candidate.warning);
        candidate.reason = ForOutput(context, candidate.reason);
    }
    const std::vector<NewEntry> entries = NewEntriesTellingSkipped(context.out, candidates);

    const BirthdayImportCounts counts = CountCandidates(candidates);
    const bool anyAnniversary =
        std::any_of(candidates.begin(), candidates.end(), [](const BirthdayCandidate& candidate) {
            return candidate.kind != EntryKind::Birthday;
        });
    CommandResult status = CommandResult::Done();
    ImportTotals totals{counts.added, counts.addedAnniversaries, counts.present};
    if (dryRun) {
        ListNewEntries(context.out, candidates, EntryKind::Birthday, counts.added);
        if (anyAnniversary)
            ListNewEntries(context.out, candidates, EntryKind::SpecialEvent,
                           counts.addedAnniversaries);
    } else if (!entries.empty()) {
        TerminalPrompter prompter(context, true);
        const BirthdayImportResult result = ImportBirthdays(dataDirectory, prompter, entries);
        totals.added = result.added;
        totals.addedAnniversaries = result.addedAnniversaries;
        totals.present += result.present;
        if (!result.Ok())
            status = CommandResult::Error("not all birthdays could be added: " + result.error);
        else if (result.notSynced)
            status = CommandResult::Error(); // the prompter said why
    }
    PrintSummary(context.out, dryRun, anyAnniversary, totals, counts);
    if (!status.message.empty()) // the summary first, then what went wrong
        return FinishOutput(context, status);
    const int added = totals.added + totals.addedAnniversaries;
    return FinishOutput(context, status,
                        dryRun || added == 0 ? "" : "The birthdays were added all the same.");
}

} // namespace qv::cli
