#include "cli/ShowCommand.h"

#include "cli/CliArguments.h"
#include "cli/DataFolderCheck.h"
#include "ports/DayViewPort.h"
#include "store/CQuorvaneDoc.h"

#include <ostream>

namespace qv::cli {

namespace {
// The terminal stands in for the view: only the no-file text is shown (on the error stream);
// the day itself is printed in its export form once loading has finished.
class TerminalView final : public DayViewPort {
public:
    explicit TerminalView(std::ostream& err) : err_(err) {}
    void ShowDayText(const std::string&) override {}
    void ShowNoFileText(const std::string& text) override { err_ << text << '\n'; }
    void SetCaption(const std::string&) override {}
    std::string SelectedText() const override { return {}; }
    int FirstVisibleLine() const override { return 0; }
    void ScrollDown(int) override {}
    bool FindAndSelect(const std::string&) override { return false; }

private:
    std::ostream& err_;
};
} // namespace

int RunShow(std::vector<std::string> args, CliContext& context) {
    std::optional<std::string> directory;
    std::string error;
    if (!TakeDirectoryOption(args, directory, error)) {
        context.err << "quorvane-cli show: " << error << '\n';
        return 2;
    }
    CalendarDate date = context.clock.Today();
    for (const std::string& arg : args) {
        if (arg.rfind("-", 0) == 0) {
            context.err << "quorvane-cli show: unknown option " << arg << '\n';
            return 2;
        }
    }
    if (args.size() > 1) {
        context.err << "quorvane-cli show: too many arguments\n";
        return 2;
    }
    if (args.size() == 1) {
        const auto parsed = ParseIsoDate(args[0]);
        if (!parsed) {
            context.err << "quorvane-cli show: '" << args[0]
                        << "' is not a date from 1970-01-01 to 2037-12-31 (YYYY-MM-DD)\n";
            return 2;
        }
        date = *parsed;
    }

    const auto settings = OpenCommandSettings(context, directory);
    if (!CheckDataFolder(*settings, context.err, "show"))
        return 1;
    TerminalPrompter prompter(context.err, false); // showing never creates files
    TerminalView view(context.err);
    CQuorvaneDoc doc(*settings, prompter, context.clock);
    doc.AttachView(&view);
    if (!doc.LoadDay(date))
        return 1;
    context.out << doc.GetDayText();
    context.out.flush();
    return context.out.good() ? 0 : 1;
}

} // namespace qv::cli
