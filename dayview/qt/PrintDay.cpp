// The printing module's entry point (see PrintModule.h); the module is built of this file and
// DayPrinter.cpp and links the printing support library.

#include "dayview/qt/DayPrinter.h"
#include "dayview/qt/PrintModule.h"

#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>

extern "C" __attribute__((visibility("default"))) qv::PrintOutcome
quorvane_print_day(const QPlainTextEdit& view, QWidget* dialogParent,
                   const qv::PrintDialogHook& dialog) {
    QPrinter printer(QPrinter::HighResolution);
    bool accepted = false;
    if (dialog) {
        accepted = dialog(printer);
    } else {
        QPrintDialog chooser(&printer, dialogParent);
        accepted = chooser.exec() == QDialog::Accepted;
    }
    if (!accepted)
        return qv::PrintOutcome::Cancelled;
    qv::DayPrinter::Print(view, printer);
    return printer.printerState() == QPrinter::Error ? qv::PrintOutcome::Failed
                                                     : qv::PrintOutcome::Printed;
}

// The declaration the loader uses and the definition must agree.
static_assert(std::is_same_v<decltype(&quorvane_print_day), qv::PrintDayFunction>);
