/*
 * Holds the helpers that both import previews share, used in order. NewPreviewTable creates the
 * table, SetPreviewRow fills each row with its check box in column 0, and LayOutPreview sizes the
 * table and places it with the buttons. TickedRows counts the checked first-column items for each
 * dialog's summary. Only the dialog size, title and columns differ between the two previews.
 */
#include "exchange/qt/ImportPreview.h"

#include "settings/qt/QtTranslation.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

QString PreviewText(const std::string& utf8) {
    // Decodes the bytes as UTF-8, using the string's own length.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QTableWidget* NewPreviewTable(QWidget* parent, const QString& objectName, int rows,
                              const QStringList& headers) {
    auto* table = new QTableWidget(rows, static_cast<int>(headers.size()), parent);
    table->setObjectName(objectName);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return table;
}

void SetPreviewRow(QTableWidget* table, int row, bool usable, bool ticked, const QString& first,
                   const QString& second, const QString& note) {
    // A row that is not usable gets no flags at all, so each of its cells is drawn disabled.
    const Qt::ItemFlags shown = usable ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    auto* firstItem = new QTableWidgetItem(first);
    firstItem->setFlags(usable ? shown | Qt::ItemIsUserCheckable : shown);
    // Only usable rows get a check state, so the checkbox appears on them alone.
    if (usable)
        firstItem->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    table->setItem(row, 0, firstItem);
    auto* secondItem = new QTableWidgetItem(second);
    secondItem->setFlags(shown);
    table->setItem(row, 1, secondItem);
    auto* noteItem = new QTableWidgetItem(note);
    noteItem->setFlags(shown);
    table->setItem(row, 2, noteItem);
}

int TickedRows(const QTableWidget* table) {
    int ticked = 0;
    for (int row = 0; row < table->rowCount(); ++row)
        if (const QTableWidgetItem* first = table->item(row, 0);
            first != nullptr && first->checkState() == Qt::Checked)
            ++ticked;
    return ticked;
}

QPushButton* LayOutPreview(QDialog* dialog, QLabel* summary, QTableWidget* table, int width,
                           int height) {
    // This must run after the rows are filled, because column widths come from their contents. The
    // last column, the note, then takes the spare width.
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    // The table is the dialog's content: it takes the dialog's title, and the summary above it
    // (how many rows are ticked) is its label.
    table->setAccessibleName(dialog->windowTitle());
    table->setAccessibleDescription(QtTr("The ticked rows are imported"));
    // The summary label serves as the table's label, so its text names the table.
    summary->setBuddy(table);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, dialog);
    QPushButton* importButton = buttons->addButton(QtTr("&Import"), QDialogButtonBox::AcceptRole);
    importButton->setObjectName(QStringLiteral("importButton"));
    // As the default button, Import is what Enter presses.
    importButton->setDefault(true);
    // Accepting makes exec return Accepted, which the preview runners take as the choice to
    // import.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(summary);
    layout->addWidget(table);
    layout->addWidget(buttons);
    dialog->resize(width, height);
    return importButton;
}

} // namespace qv
