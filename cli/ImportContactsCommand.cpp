#include "cli/ImportContactsCommand.h"

#include "cli/DataFolderCheck.h"
#include "cli/JsonOutput.h"
#include "exchange/BirthdayImport.h"
#include "exchange/StoredEntries.h"
#include "exchange/VCardReader.h"

#include <ostream>

namespace qv::cli {

namespace {

const char* Plural(int count) {
    return count == 1 ? "" : "s";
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
    const StoredEntriesResult almanac = ReadStoredEntries(dataDirectory.Path());
    if (!almanac.Ok())
        return CommandResult::Error(almanac.error + "\nNothing was imported.");

    const std::vector<BirthdayCandidate> candidates =
        PlanBirthdayImport(read.contacts, almanac.entries);
    if (format == "json") {
        context.out << ImportPlanJson(arguments.positional[0], candidates);
        return FinishOutput(context, CommandResult::Done());
    }
    std::vector<NewEntry> entries;
    for (const BirthdayCandidate& candidate : candidates) {
        if (candidate.state == BirthdayCandidate::State::New) {
            entries.push_back(candidate.entry);
        } else if (candidate.state == BirthdayCandidate::State::NoBirthday) {
            context.out << "Skipped "
                        << (candidate.name.empty() ? "a contact"
                                                   : ForOutput(context, candidate.name))
                        << ": " << candidate.reason << '\n';
        }
    }

    const BirthdayImportCounts counts = CountCandidates(candidates);
    CommandResult status = CommandResult::Done();
    int added = counts.added;
    if (dryRun) {
        context.out << "Would add " << counts.added << " birthday" << Plural(counts.added)
                    << (counts.added > 0 ? ":" : ".") << '\n';
    } else if (!entries.empty()) {
        TerminalPrompter prompter(context, true);
        const BirthdayImportResult result = ImportBirthdays(dataDirectory, prompter, entries);
        added = result.added;
        if (!result.Ok())
            status = CommandResult::Error("not all birthdays could be added: " + result.error);
        else if (result.notSynced)
            status = CommandResult::Error(); // the prompter said why
    }
    if (dryRun) {
        for (const BirthdayCandidate& candidate : candidates)
            if (candidate.state == BirthdayCandidate::State::New)
                context.out << "  " << candidate.whenText << "  "
                            << ForOutput(context, candidate.name) << '\n';
    }
    context.out << (dryRun ? "Nothing was written: " : "") << added << " birthday" << Plural(added)
                << (dryRun ? " to add, " : " added, ") << counts.present
                << " skipped as already present, " << counts.noBirthday
                << " skipped for having no usable birthday.\n";
    if (!status.message.empty()) // the summary first, then what went wrong
        return FinishOutput(context, status);
    return FinishOutput(context, status,
                        dryRun || added == 0 ? "" : "The birthdays were added all the same.");
}

} // namespace qv::cli
