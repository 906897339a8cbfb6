#pragma once

#include <QString>
#include <QStringList>

#include <string>

class QDialog;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace qv {

// The parts the import previews share: a summary line over a table of what the import would
// add, one row per candidate with a check box in its first column, then Cancel and Import.

QString PreviewText(const std::string& utf8);

// An empty table of `rows` rows under `headers`, neither selectable nor editable.
QTableWidget* NewPreviewTable(QWidget* parent, const QString& objectName, int rows,
                              const QStringList& headers);

// Fills one row of three columns. A usable row can be ticked and starts as `ticked`; any other
// is shown disabled and cannot be ticked.
void SetPreviewRow(QTableWidget* table, int row, bool usable, bool ticked, const QString& first,
                   const QString& second, const QString& note);

// How many rows are ticked.
int TickedRows(const QTableWidget* table);

// Sizes the filled table's columns, lays out `summary`, `table` and the buttons in `dialog`
// at `width` x `height`, and returns the Import button, which accepts the dialog.
QPushButton* LayOutPreview(QDialog* dialog, QLabel* summary, QTableWidget* table, int width,
                           int height);

} // namespace qv
