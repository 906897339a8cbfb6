#include "cli/DeleteCommand.h"

#include "cli/CliArguments.h"
#include "cli/DataFolderCheck.h"
#include "dayview/EntryOperations.h"
#include "ports/DayViewPort.h"
#include "store/CQuorvaneDoc.h"

#include <ostream>

namespace qv::cli {

namespace {

// The terminal stands in for the view: the text given on the command line is its selection.
class SelectionView final : public DayViewPort {
public:
    SelectionView(std::string selection, std::ostream& err)
        : selection_(std::move(selection)), err_(err) {}
    void ShowDayText(const std::string&) override {}
    void ShowNoFileText(const std::string& text) override { err_ << text << '\n'; }
    void SetCaption(const std::string&) override {}
    std::string SelectedText() const override { return selection_; }
    int FirstVisibleLine() const override { return 0; }
    void ScrollDown(int) override {}
    bool FindAndSelect(const std::string&) override { return false; }

private:
    std::string selection_;
    std::ostream& err_;
};

constexpr const char* kName = "quorvane-cli delete: ";

} // namespace

int RunDelete(std::vector<std::string> args, CliContext& context) {
    // Options come before "--"; everything after it is taken as it is.
    std::vector<std::string> options, positional;
    bool optionsEnded = false;
    for (std::string& arg : args) {
        if (!optionsEnded && arg == "--")
            optionsEnded = true;
        else
            (optionsEnded ? positional : options).push_back(std::move(arg));
    }
    std::optional<std::string> directory;
    std::string error;
    if (!TakeDirectoryOption(options, directory, error)) {
        context.err << kName << error << '\n';
        return 2;
    }
    for (const std::string& arg : options) {
        if (arg.size() > 1 && arg[0] == '-') {
            context.err << kName << "unknown option " << arg << '\n';
            return 2;
        }
    }
    positional.insert(positional.begin(), options.begin(), options.end());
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

    const auto settings = OpenCommandSettings(context, directory);
    if (!CheckDataFolder(*settings, context.err, "delete"))
        return 1;
    TerminalPrompter prompter(context.err, false); // never creates a missing file
    SelectionView view(positional[1], context.err);
    CQuorvaneDoc doc(*settings, prompter, context.clock);
    doc.AttachView(&view);
    if (!doc.LoadDay(*date))
        return 1;

    EntryOperations::Ports ports;
    ports.confirmDelete = [] { return false; };
    EntryOperations operations(doc, ports);
    if (operations.DeleteSelectedEntry() == 0)
        return 1; // the reason has been written
    if (operations.RemovedLines().empty()) {
        context.err << kName << "the entry is no longer in its data file\n";
        return 1;
    }
    context.out << "Deleted from " << operations.RemovedFrom() << ":\n";
    for (const std::string& line : operations.RemovedLines())
        context.out << line << '\n';
    context.out.flush();
    // A change that may not survive a power cut is no clean success (the prompter said why).
    return context.out.good() && operations.SyncError() == 0 ? 0 : 1;
}

} // namespace qv::cli
