#include "cli/DeleteCommand.h"

#include "cli/CliArguments.h"
#include "cli/DataFolderCheck.h"
#include "dayview/DayDisplay.h"
#include "dayview/SelectionKey.h"
#include "editor/EntryOperations.h"
#include "store/CQuorvaneDoc.h"
#include "store/RecordLine.h"
#include "text/TextEncoding.h"
#include "text/Translation.h"

#include <algorithm>
#include <ostream>

namespace qv::cli {

namespace {

// A removed line as the terminal shows it: head and text decoded by the per-line rule, so a
// legacy Windows-1252 line prints as UTF-8.
std::string Shown(std::string_view line) {
    const std::size_t head = std::min(line.size(), record::kHeadLength);
    std::string shown = text::Decode(line.substr(0, head));
    text::AppendDecoded(shown, record::Text(line));
    return shown;
}

} // namespace

CommandResult RunDelete(const ParsedArguments& arguments, CliContext& context) {
    const Checked<CalendarDate> date =
        ReadDayArgument(arguments.positional[0], context.clock.Today());
    if (!date.Ok())
        return CommandResult::Error(date.Error());
    const std::string& firstLine = arguments.positional[1];

    const DataDirectory dataDirectory = CommandDirectory(context, arguments);
    if (CommandResult folder = CheckDataFolder(dataDirectory); folder.status != kStatusDone)
        return folder;
    TerminalPrompter prompter(context, false); // never creates a missing file
    CQuorvaneDoc doc(prompter, context.clock);
    doc.SetDirectory(dataDirectory);
    if (!ShowDay(doc, *date)) { // without a view: only what went wrong is written
        if (doc.CurrentLoad().status != LoadedDay::Status::NoMonthFile)
            return CommandResult::Error();
        // No month file: no entry of that day to delete.
        return MonthFileNotRead(context, dataDirectory, date->month);
    }

    // TEXT must be a whole first line of an entry of that day, as a selection in the day view
    // must; no such entry is nothing found.
    const std::optional<SelectedEntry> selected = doc.FindSelectedEntry(SelectionKey(firstLine));
    if (!selected || !selected->accepted)
        // Translators: {1} is a date (2026-03-16), {2} the text given.
        return {kStatusNothingFound, TrFormat("no entry of {1} has the first line '{2}'",
                                              {date->Iso(), VisibleControls(firstLine)})};
    EntryOperations::Ports ports;
    ports.confirmDelete = [] { return false; };
    EntryOperations operations(doc, ports);
    const EntryChange change = operations.DeleteSelectedEntry(firstLine);
    if (change.outcome == EntryChange::Outcome::NotFound)
        return {kStatusNothingFound, Tr("the entry is no longer in its data file")};
    if (change.outcome != EntryChange::Outcome::Done)
        return CommandResult::Error(); // the reason has been written
    context.out << TrFormat("Deleted from {1}:", {change.path}) << '\n';
    for (const std::string& line : change.removedLines)
        context.out << ForOutput(context, Shown(line)) << '\n';
    // A change that may not survive a power cut is no clean success (the prompter said why).
    return FinishOutput(context,
                        change.syncError == 0 ? CommandResult::Done() : CommandResult::Error(),
                        Tr("The entry was deleted all the same."));
}

} // namespace qv::cli
