#include "cli/ImportContactsCommand.h"

#include "cli/DataFolderCheck.h"
#include "exchange/BirthdayImport.h"
#include "exchange/VCardReader.h"
#include "store/CalendarDate.h"

#include <algorithm>
#include <ostream>

namespace qv::cli {

namespace {

constexpr const char* kCommand = "quorvane-cli import-contacts: ";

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

int RunImportContacts(std::vector<std::string> args, CliContext& context) {
    std::optional<std::string> directory;
    std::string error;
    if (!TakeDirectoryOption(args, directory, error)) {
        context.err << kCommand << error << '\n';
        return 2;
    }
    bool dryRun = false;
    bool anniversaries = true;
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        if (arg == "--dry-run")
            dryRun = true;
        else if (arg == "--no-anniversaries")
            anniversaries = false;
        else if (arg.size() > 1 && arg[0] == '-')
            return context.err << kCommand << "unknown option " << arg << '\n', 2;
        else
            files.push_back(arg);
    }
    if (files.size() != 1) {
        context.err
            << kCommand << (files.empty() ? "name the contacts file (.vcf)" : "too many arguments")
            << "; use: import-contacts FILE.vcf [--dry-run] [--no-anniversaries] [--dir DIR]\n";
        return 2;
    }

    const VCardReadResult read = VCardReader().ReadFile(files[0]);
    if (!read.Ok()) {
        context.err << kCommand << read.message << "\nNothing was imported.\n";
        return 1;
    }
    const DataDirectory dataDirectory = CommandDirectory(context, directory);
    if (!CheckDataFolder(dataDirectory, context.err, "import-contacts"))
        return 1;

    std::vector<BirthdayCandidate> candidates =
        PlanBirthdayImport(read.contacts, context.clock.Today().year);
    if (!anniversaries)
        std::erase_if(candidates, [](const BirthdayCandidate& candidate) {
            return candidate.kind != EntryKind::Birthday;
        });
    if (dryRun) {
        // An import decides again under the lock of each file; a dry run only looks.
        if (const std::string readError = MarkPresentEntries(dataDirectory.Path(), candidates);
            !readError.empty()) {
            context.err << kCommand << readError << "\nNothing was imported.\n";
            return 1;
        }
    }
    const std::vector<NewEntry> entries = NewEntriesTellingSkipped(context.out, candidates);

    const BirthdayImportCounts counts = CountCandidates(candidates);
    const bool anyAnniversary =
        std::any_of(candidates.begin(), candidates.end(), [](const BirthdayCandidate& candidate) {
            return candidate.kind != EntryKind::Birthday;
        });
    int status = 0;
    ImportTotals totals{counts.added, counts.addedAnniversaries, counts.present};
    if (dryRun) {
        ListNewEntries(context.out, candidates, EntryKind::Birthday, counts.added);
        if (anyAnniversary)
            ListNewEntries(context.out, candidates, EntryKind::SpecialEvent,
                           counts.addedAnniversaries);
    } else if (!entries.empty()) {
        TerminalPrompter prompter(context.err, true);
        const BirthdayImportResult result = ImportBirthdays(dataDirectory, prompter, entries);
        totals.added = result.added;
        totals.addedAnniversaries = result.addedAnniversaries;
        totals.present += result.present;
        if (!result.Ok())
            context.err << kCommand << "not all birthdays could be added: " << result.error << '\n';
        // A folder that could not be flushed fails too; the prompter said why.
        status = result.Ok() && !result.notSynced ? 0 : 1;
    }
    PrintSummary(context.out, dryRun, anyAnniversary, totals, counts);
    context.out.flush();
    return context.out.good() ? status : 1;
}

} // namespace qv::cli
