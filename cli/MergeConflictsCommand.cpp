#include "cli/MergeConflictsCommand.h"

#include "cli/DataFolderCheck.h"
#include "exchange/ConflictMerge.h"
#include "store/ConflictCopies.h"

#include <ostream>

namespace qv::cli {

namespace {

std::string Entries(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " entry" : " entries");
}

} // namespace

void WarnOfConflictCopies(const CliContext& context, const DataDirectory& directory) {
    // The copy's name is a file name someone else's device chose: its control characters are
    // shown as escapes.
    for (const ConflictCopy& copy : FindConflictCopies(directory))
        context.err << context.Prefix() << ConflictCopyNotice(copy) << " (" << Printable(copy.name)
                    << ", " << copy.tool
                    << "); its entries are not shown until you run quorvane-cli merge-conflicts\n";
}

CommandResult RunMergeConflicts(const ParsedArguments& arguments, CliContext& context) {
    const bool dryRun = arguments.Has("--dry-run");
    const DataDirectory dataDirectory = CommandDirectory(context, arguments);
    if (CommandResult folder = CheckDataFolder(dataDirectory); folder.status != kStatusDone)
        return folder;
    const std::vector<ConflictCopy> copies = FindConflictCopies(dataDirectory);
    if (copies.empty()) {
        context.out << "No conflicting copies in " << ForOutput(context, dataDirectory.Path())
                    << ".\n";
        return FinishOutput(context, CommandResult::Done());
    }

    CommandResult status = CommandResult::Done();
    bool merged = false;
    TerminalPrompter prompter(context, true);
    for (const ConflictCopy& copy : copies) {
        const std::string name = ForOutput(context, copy.name);
        const ConflictMergePlan plan = PlanConflictMerge(dataDirectory, copy);
        if (!plan.Ok()) {
            context.err << context.Prefix() << plan.error << "; " << Printable(copy.name)
                        << " was left as it was\n";
            status = CommandResult::Error();
            continue;
        }
        context.out << name << " (" << copy.tool << "): " << Entries(plan.missing.size())
                    << (dryRun ? " to add to " : " added to ") << copy.dataFile << ", "
                    << plan.present << " already there";
        if (dryRun) {
            context.out << ".\n";
            continue;
        }
        const ConflictMergeResult result = MergeConflictCopy(dataDirectory, prompter, plan);
        if (!result.movedTo.empty()) {
            context.out << "; moved to " << ForOutput(context, result.movedTo);
            merged = true;
        }
        context.out << ".\n";
        if (!result.Ok()) {
            context.err << context.Prefix() << result.error << '\n';
            status = CommandResult::Error();
        } else if (result.notSynced) {
            status = CommandResult::Error(); // the prompter said why
        }
    }
    if (dryRun)
        context.out << "Nothing was written.\n";
    return FinishOutput(context, status,
                        merged ? "The conflicting copies were merged all the same." : "");
}

} // namespace qv::cli
