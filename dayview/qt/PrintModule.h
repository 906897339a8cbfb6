#pragma once

#include "QuorvaneVersion.h"

#include <QPluginLoader>
#include <QtPlugin>

#include <functional>
#include <memory>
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

// What the printing module offers: the print dialog (or `dialog`, when it is set) over
// `dialogParent`, then the view's text on the chosen printer.
class DayPrinterInterface {
public:
    virtual ~DayPrinterInterface() = default;
    virtual PrintOutcome PrintDay(const QPlainTextEdit& view, QWidget* dialogParent,
                                  const PrintDialogHook& dialog) = 0;
};

inline constexpr const char* kPrintModuleName = "quorvane-print.so";

// Loads the printing module once and hands out its printer. The module stays loaded for the rest
// of the run. A module built for another version of the program (its interface name carries the
// version) is refused before any of its code runs.
class PrintModule {
public:
    // The module of the running program.
    PrintModule();
    explicit PrintModule(std::string path);
    ~PrintModule();
    PrintModule(PrintModule&&) noexcept = default;
    PrintModule& operator=(PrintModule&&) noexcept = default;

    // The module's printer, or null when the module cannot be used; Problem() then says why.
    DayPrinterInterface* Printer();
    const std::string& Problem() const { return problem_; }

private:
    std::string path_;
    std::unique_ptr<QPluginLoader> loader_;
    DayPrinterInterface* printer_ = nullptr;
    std::string problem_;
};

} // namespace qv

// The interface's name, which the module's metadata must carry word for word.
#define QUORVANE_DAY_PRINTER_IID "org.quorvane.DayPrinter/" QUORVANE_VERSION_STRING
Q_DECLARE_INTERFACE(qv::DayPrinterInterface, QUORVANE_DAY_PRINTER_IID)
