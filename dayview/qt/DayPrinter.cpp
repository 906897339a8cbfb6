#include "dayview/qt/DayPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <memory>

namespace qv {

void DayPrinter::Print(const QPlainTextEdit& view, QPrinter& printer) {
    printer.setPageMargins(QMarginsF(kMarginInches, kMarginInches, kMarginInches, kMarginInches),
                           QPageLayout::Inch);

    // The view's document is laid out for the screen; the copy is laid out for the paper, so
    // that a font chosen by its pixel height is converted.
    const std::unique_ptr<QTextDocument> copy(view.document()->clone());
    copy->documentLayout()->setPaintDevice(&printer);
    const double viewDpi = view.logicalDpiX() > 0 ? view.logicalDpiX() : 96.0;
    const double scale = printer.logicalDpiX() / viewDpi;

    QFont font = view.font();
    if (font.pixelSize() > 0)
        font.setPixelSize(qRound(font.pixelSize() * scale));
    copy->setDefaultFont(font);

    // Tab stops are kept in screen units; the layout converts them for the printer itself.
    QTextOption option = view.document()->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    copy->setDefaultTextOption(option);
    copy->setDocumentMargin(0);

    QTextCharFormat colour;
    colour.setForeground(view.palette().color(QPalette::Text));
    colour.setFont(font);
    // The paper's layout takes its tab stops from the paragraphs, not from the text option.
    QTextBlockFormat paragraphs;
    paragraphs.setTabPositions(option.tabs());
    QTextCursor all(copy.get());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(colour);
    all.mergeBlockFormat(paragraphs);

    // With a page size the document prints as it is laid out: no page numbers are added.
    copy->setPageSize(QSizeF(printer.width(), printer.height()));
    copy->print(&printer);
}

} // namespace qv
