// The printing module (see PrintModule.h); it is built of this file and DayPrinter.cpp and links
// the printing support library.

#include "dayview/qt/DayPrinter.h"
#include "dayview/qt/PrintModule.h"

#include <QObject>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>

namespace qv {

class DayPrinterPlugin : public QObject, public DayPrinterInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QUORVANE_DAY_PRINTER_IID)
    Q_INTERFACES(qv::DayPrinterInterface)
public:
    PrintOutcome PrintDay(const QPlainTextEdit& view, QWidget* dialogParent,
                          const PrintDialogHook& dialog) override {
        QPrinter printer(QPrinter::HighResolution);
        bool accepted = false;
        if (dialog) {
            accepted = dialog(printer);
        } else {
            QPrintDialog chooser(&printer, dialogParent);
            accepted = chooser.exec() == QDialog::Accepted;
        }
        if (!accepted)
            return PrintOutcome::Cancelled;
        // The job's name in the print queue, and a PDF's title; set after the dialog, whose
        // choice of a PDF file replaces the printer's engine.
        printer.setDocName(view.documentTitle());
        DayPrinter::Print(view, printer);
        return printer.printerState() == QPrinter::Error ? PrintOutcome::Failed
                                                         : PrintOutcome::Printed;
    }
};

} // namespace qv

#include "PrintDay.moc"
