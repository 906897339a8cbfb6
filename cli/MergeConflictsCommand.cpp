#include "cli/MergeConflictsCommand.h"

#include "cli/DataFolderCheck.h"
#include "exchange/ConflictMerge.h"
#include "store/ConflictCopies.h"

#include <ostream>

namespace qv::cli {

namespace {

constexpr const char* kCommand = "quorvane-cli merge-conflicts: ";

std::string Entries(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " entry" : " entries");
}

} // namespace

void WarnOfConflictCopies(const DataDirectory& directory, std::ostream& err) {
    for (const ConflictCopy& copy : FindConflictCopies(directory))
        err << "Warning: " << ConflictCopyNotice(copy) << " (" << copy.name << ", " << copy.tool
            << "); its entries are not shown until you run quorvane-cli merge-conflicts\n";
}

int RunMergeConflicts(std::vector<std::string> args, CliContext& context) {
    std::optional<std::string> directory;
    std::string error;
    if (!TakeDirectoryOption(args, directory, error)) {
        context.err << kCommand << error << '\n';
        return 2;
    }
    bool dryRun = false;
    for (const std::string& arg : args) {
        if (arg == "--dry-run") {
            dryRun = true;
        } else {
            context.err << kCommand
                        << (arg.starts_with("-") ? "unknown option " + arg : "too many arguments")
                        << "; use: merge-conflicts [--dry-run] [--dir DIR]\n";
            return 2;
        }
    }
    const DataDirectory dataDirectory = CommandDirectory(context, directory);
    if (!CheckDataFolder(dataDirectory, context.err, "merge-conflicts"))
        return 1;
    const std::vector<ConflictCopy> copies = FindConflictCopies(dataDirectory);
    if (copies.empty()) {
        context.out << "No conflicting copies in " << dataDirectory.Path() << ".\n";
        return context.out.flush().good() ? 0 : 1;
    }

    int status = 0;
    TerminalPrompter prompter(context.err, true);
    for (const ConflictCopy& copy : copies) {
        const ConflictMergePlan plan = PlanConflictMerge(dataDirectory, copy);
        if (!plan.Ok()) {
            context.err << kCommand << plan.error << "; " << copy.name << " was left as it was\n";
            status = 1;
            continue;
        }
        context.out << copy.name << " (" << copy.tool << "): " << Entries(plan.missing.size())
                    << (dryRun ? " to add to " : " added to ") << copy.dataFile << ", "
                    << plan.present << " already there";
        if (dryRun) {
            context.out << ".\n";
            continue;
        }
        const ConflictMergeResult result = MergeConflictCopy(dataDirectory, prompter, plan);
        if (!result.movedTo.empty())
            context.out << "; moved to " << result.movedTo;
        context.out << ".\n";
        if (!result.Ok()) {
            context.err << kCommand << result.error << '\n';
            status = 1;
        } else if (result.notSynced) {
            status = 1; // the prompter said why
        }
    }
    if (dryRun)
        context.out << "Nothing was written.\n";
    context.out.flush();
    return context.out.good() ? status : 1;
}

} // namespace qv::cli
