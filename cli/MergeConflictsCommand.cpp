#include "cli/MergeConflictsCommand.h"

#include "cli/DataFolderCheck.h"
#include "exchange/ConflictMerge.h"
#include "store/ConflictCopies.h"
#include "text/Translation.h"

#include <ostream>

namespace qv::cli {

namespace {

// The line of one conflicting copy, whole: {1} its name, {2} the tool that made it, {3} the
// number of entries it adds, {4} the data file, {5} the entries already there, {6} where the
// copy was moved.
std::string CopyLine(const std::string& name, const ConflictCopy& copy,
                     const ConflictMergePlan& plan, bool dryRun, const std::string& movedTo) {
    const std::size_t count = plan.missing.size();
    const char* pattern = nullptr;
    if (dryRun)
        // Translators: {1} is a file name, {2} the tool that made it (Syncthing), {3} a number of
        // entries, {4} a data file's name (march.qrv), {5} the number already there.
        pattern = TrPlural("{1} ({2}): {3} entry to add to {4}, {5} already there.",
                           "{1} ({2}): {3} entries to add to {4}, {5} already there.", count);
    else if (movedTo.empty())
        pattern = TrPlural("{1} ({2}): {3} entry added to {4}, {5} already there.",
                           "{1} ({2}): {3} entries added to {4}, {5} already there.", count);
    else
        // Translators: as above; {6} is where the copy was moved (conflicts/march.qrv).
        pattern = TrPlural("{1} ({2}): {3} entry added to {4}, {5} already there; moved to {6}.",
                           "{1} ({2}): {3} entries added to {4}, {5} already there; moved to {6}.",
                           count);
    return FormatMessage(pattern, {name, copy.tool, std::to_string(count), copy.dataFile,
                                   std::to_string(plan.present), movedTo});
}

} // namespace

void WarnOfConflictCopies(const CliContext& context, const DataDirectory& directory) {
    // The copy's name is a file name someone else's device chose: its control characters are
    // shown as escapes.
    for (const ConflictCopy& copy : FindConflictCopies(directory))
        // Translators: {1} says which data file has a conflicting copy, {2} is the copy's file
        // name, {3} the tool that made it (Syncthing).
        context.err << context.Prefix()
                    << TrFormat("{1} ({2}, {3}); its entries are not shown until you run "
                                "quorvane-cli merge-conflicts",
                                {ConflictCopyNotice(copy), Printable(copy.name), copy.tool})
                    << '\n';
}

CommandResult RunMergeConflicts(const ParsedArguments& arguments, CliContext& context) {
    const bool dryRun = arguments.Has("--dry-run");
    const DataDirectory dataDirectory = CommandDirectory(context, arguments);
    if (CommandResult folder = CheckDataFolder(dataDirectory); folder.status != kStatusDone)
        return folder;
    const std::vector<ConflictCopy> copies = FindConflictCopies(dataDirectory);
    if (copies.empty()) {
        context.out << TrFormat("No conflicting copies in {1}.",
                                {ForOutput(context, dataDirectory.Path())})
                    << '\n';
        return FinishOutput(context, CommandResult::Done());
    }

    CommandResult status = CommandResult::Done();
    bool merged = false;
    TerminalPrompter prompter(context, true);
    for (const ConflictCopy& copy : copies) {
        const std::string name = ForOutput(context, copy.name);
        const ConflictMergePlan plan = PlanConflictMerge(dataDirectory, copy);
        if (!plan.Ok()) {
            // Translators: {1} is what went wrong, {2} the conflicting copy's file name.
            context.err << context.Prefix()
                        << TrFormat("{1}; {2} was left as it was",
                                    {plan.error, Printable(copy.name)})
                        << '\n';
            status = CommandResult::Error();
            continue;
        }
        if (dryRun) {
            context.out << CopyLine(name, copy, plan, true, {}) << '\n';
            continue;
        }
        const ConflictMergeResult result = MergeConflictCopy(dataDirectory, prompter, plan);
        merged = merged || !result.movedTo.empty();
        context.out << CopyLine(name, copy, plan, false,
                                result.movedTo.empty() ? std::string()
                                                       : ForOutput(context, result.movedTo))
                    << '\n';
        if (!result.Ok()) {
            context.err << context.Prefix() << result.error << '\n';
            status = CommandResult::Error();
        } else if (result.notSynced) {
            status = CommandResult::Error(); // the prompter said why
        }
    }
    if (dryRun)
        context.out << Tr("Nothing was written.") << '\n';
    return FinishOutput(context, status,
                        merged ? Tr("The conflicting copies were merged all the same.") : "");
}

} // namespace qv::cli
