#pragma once

#include "exchange/CalendarImport.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace qv {

// The preview of an import from a calendar file: one row per event with a check box, its
// title, the entry it becomes and a note. New entries start ticked; those already in the
// almanac start unticked and are marked so; events the almanac cannot hold exactly cannot be
// ticked and say why. The Import button takes the ticked rows.
class ImportCalendarDialog : public QDialog {
    Q_OBJECT
public:
    ImportCalendarDialog(std::vector<CalendarCandidate> candidates, QWidget* parent = nullptr);

    // The entries of the ticked rows, in the order of the rows.
    std::vector<NewEntry> ChosenEntries() const;
    QTableWidget* Table() const { return table_; }

    // Columns of the table.
    enum Column { kTitleColumn, kEntryColumn, kNoteColumn };

private:
    void UpdateSummary();

    std::vector<CalendarCandidate> candidates_;
    QTableWidget* table_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* importButton_ = nullptr;
};

} // namespace qv
