#include "cli/ImportContactsCommand.h"

#include "cli/DataFolderCheck.h"
#include "cli/JsonOutput.h"
#include "exchange/BirthdayImport.h"
#include "exchange/VCardReader.h"
#include "store/CalendarDate.h"
#include "text/Translation.h"

#include <algorithm>
#include <optional>
#include <ostream>

namespace qv::cli {

namespace {

// "Would add N birthdays:" (or anniversaries) and one line for each.
void ListNewEntries(std::ostream& out, const std::vector<BirthdayCandidate>& candidates,
                    EntryKind kind, int count) {
    const auto n = static_cast<unsigned long>(count);
    const char* pattern = nullptr;
    if (kind == EntryKind::Birthday)
        pattern = count > 0 ? TrPlural("Would add {1} birthday:", "Would add {1} birthdays:", n)
                            : TrPlural("Would add {1} birthday.", "Would add {1} birthdays.", n);
    else
        pattern = count > 0
                      ? TrPlural("Would add {1} anniversary:", "Would add {1} anniversaries:", n)
                      : TrPlural("Would add {1} anniversary.", "Would add {1} anniversaries.", n);
    out << FormatMessage(pattern, {std::to_string(count)}) << '\n';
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
            // Translators: {1} is a contact's name, {2} why it is skipped.
            out << (candidate.name.empty()
                        ? TrFormat("Skipped a contact: {1}", {candidate.reason})
                        : TrFormat("Skipped {1}: {2}", {candidate.name, candidate.reason}))
                << '\n';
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
    std::string what = FormatMessage(
        TrPlural("{1} birthday", "{1} birthdays", static_cast<unsigned long>(totals.added)),
        {std::to_string(totals.added)});
    if (anyAnniversary)
        // Translators: {1} is "N birthdays", {2} "N anniversaries".
        what = TrFormat(
            "{1} and {2}",
            {what, FormatMessage(TrPlural("{1} anniversary", "{1} anniversaries",
                                          static_cast<unsigned long>(totals.addedAnniversaries)),
                                 {std::to_string(totals.addedAnniversaries)})});
    const std::string present = std::to_string(totals.present);
    const std::string noBirthday = std::to_string(counts.noBirthday);
    // Translators: {1} is "N birthdays" (and anniversaries), {2} and {3} are numbers of contacts;
    // further reasons may follow before the closing full stop.
    out << (dryRun ? TrFormat("Nothing was written: {1} to add, {2} skipped as already present, "
                              "{3} skipped for having no usable birthday",
                              {what, present, noBirthday})
                   : TrFormat("{1} added, {2} skipped as already present, {3} skipped for having "
                              "no usable birthday",
                              {what, present, noBirthday}));
    if (counts.noAnniversaryDate > 0)
        out << TrFormat(", {1} for having no usable anniversary",
                        {std::to_string(counts.noAnniversaryDate)});
    if (counts.refused > 0)
        out << TrFormat(", {1} skipped for a name that cannot be stored",
                        {std::to_string(counts.refused)});
    // Translators: the full stop that ends the summary of an import of contacts.
    out << Tr(".") << '\n';
}

} // namespace

CommandResult RunImportContacts(const ParsedArguments& arguments, CliContext& context) {
    const bool dryRun = arguments.Has("--dry-run");
    const std::string format = arguments.Value("--format").value_or("text");
    if (!IsFormat(format, {"text", "json"}))
        return CommandResult::Error(TrFormat("--format takes text or json, not '{1}'", {format}));
    if (format == "json" && !dryRun)
        return CommandResult::Error(Tr("--format json goes with --dry-run"));
    // The document's reasons are English in every language, as scripts read them; so is all
    // else a run for scripts says.
    std::optional<EnglishMessages> english;
    if (format == "json")
        english.emplace();
    const VCardReadResult read = VCardReader().ReadFile(arguments.positional[0]);
    if (!read.Ok())
        return CommandResult::Error(TrFormat("{1}\nNothing was imported.", {read.message}));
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
            return CommandResult::Error(TrFormat("{1}\nNothing was imported.", {readError}));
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
            status = CommandResult::Error(
                TrFormat("not all birthdays could be added: {1}", {result.error}));
        else if (result.notSynced)
            status = CommandResult::Error(); // the prompter said why
    }
    PrintSummary(context.out, dryRun, anyAnniversary, totals, counts);
    if (!status.message.empty()) // the summary first, then what went wrong
        return FinishOutput(context, status);
    const int added = totals.added + totals.addedAnniversaries;
    return FinishOutput(context, status,
                        dryRun || added == 0 ? "" : Tr("The birthdays were added all the same."));
}

} // namespace qv::cli
