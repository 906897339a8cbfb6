#pragma once

#include <functional>
#include <string>

class QPlainTextEdit;
class QPrinter;
class QWidget;

namespace qv {

// Printing lives in a module of its own, quorvane-print.so in lib/quorvane/modules/ beside the
// program's folder (as share/quorvane/ is), loaded on the first print: the printing support library
// it brings would otherwise be loaded at every start, for a command most runs never use.

// Stands in for the print dialog: prepares the printer and returns false to cancel.
using PrintDialogHook = std::function<bool(QPrinter&)>;

enum class PrintOutcome { Printed, Cancelled, Failed };

// The module's one entry point: the print dialog (or `dialog`, when it is set) over
// `dialogParent`, then the view's text on the chosen printer.
using PrintDayFunction = PrintOutcome (*)(const QPlainTextEdit& view, QWidget* dialogParent,
                                          const PrintDialogHook& dialog);
inline constexpr const char* kPrintDayEntry = "quorvane_print_day";
inline constexpr const char* kPrintModuleName = "quorvane-print.so";

// Loads the printing module once and hands out its entry point. The module stays loaded for the
// rest of the run.
class PrintModule {
public:
    // The module of the running program.
    PrintModule();
    explicit PrintModule(std::string path) : path_(std::move(path)) {}

    // The entry point, or null when the module cannot be loaded; Problem() then says why.
    PrintDayFunction Entry();
    const std::string& Problem() const { return problem_; }

private:
    std::string path_;
    PrintDayFunction entry_ = nullptr;
    std::string problem_;
};

} // namespace qv
