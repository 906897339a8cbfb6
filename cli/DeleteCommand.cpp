#include "cli/DeleteCommand.h"

#include "cli/CliArguments.h"
#include "cli/DataFolderCheck.h"
#include "dayview/DayDisplay.h"
#include "editor/EntryOperations.h"
#include "store/CQuorvaneDoc.h"
#include "store/RecordLine.h"
#include "text/TextEncoding.h"

#include <algorithm>
#include <ostream>

namespace qv::cli {

namespace {

constexpr const char* kName = "quorvane-cli delete: ";

// A removed line as the terminal shows it: head and text decoded by the per-line rule, so a
// legacy Windows-1252 line prints as UTF-8.
std::string Shown(std::string_view line) {
    const std::size_t head = std::min(line.size(), record::kHeadLength);
    std::string shown = text::Decode(line.substr(0, head));
    text::AppendDecoded(shown, record::Text(line));
    return shown;
}

} // namespace

int RunDelete(std::vector<std::string> args, CliContext& context) {
    TextArguments arguments;
    std::string error;
    if (!SplitTextArguments(std::move(args), arguments, error)) {
        context.err << kName << error << '\n';
        return 2;
    }
    const std::vector<std::string>& positional = arguments.texts;
    const std::optional<std::string>& directory = arguments.directory;
    if (positional.size() != 2) {
        context.err << kName << "expects a date and the text of the entry's first line\n";
        return 2;
    }
    const auto date = ParseIsoDate(positional[0]);
    if (!date) {
        context.err << kName << "'" << positional[0]
                    << "' is not a date from 1970-01-01 to 2037-12-31 (YYYY-MM-DD)\n";
        return 2;
    }

    const DataDirectory dataDirectory = CommandDirectory(context, directory);
    if (!CheckDataFolder(dataDirectory, context.err, "delete"))
        return 1;
    TerminalPrompter prompter(context.err, false); // never creates a missing file
    CQuorvaneDoc doc(prompter, context.clock);
    doc.SetDirectory(dataDirectory);
    if (!ShowDay(doc, *date)) { // without a view: only what went wrong is written
        if (doc.CurrentLoad().status == LoadedDay::Status::NoMonthFile)
            context.err << kNoFileText << '\n';
        return 1;
    }

    EntryOperations::Ports ports;
    ports.confirmDelete = [] { return false; };
    EntryOperations operations(doc, ports);
    const EntryChange change = operations.DeleteSelectedEntry(positional[1]);
    if (change.outcome == EntryChange::Outcome::NotFound) {
        context.err << kName << "the entry is no longer in its data file\n";
        return 1;
    }
    if (change.outcome != EntryChange::Outcome::Done)
        return 1; // the reason has been written
    context.out << "Deleted from " << change.path << ":\n";
    for (const std::string& line : change.removedLines)
        context.out << Shown(line) << '\n';
    context.out.flush();
    // A change that may not survive a power cut is no clean success (the prompter said why).
    return context.out.good() && change.syncError == 0 ? 0 : 1;
}

} // namespace qv::cli
