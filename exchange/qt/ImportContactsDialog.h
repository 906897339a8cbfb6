#pragma once

#include "exchange/BirthdayImport.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace qv {

// The preview of an import of birthdays from contacts: one row per contact with a check box,
// its name, its birthday and a note, then under the heading "Anniversaries" one row per
// anniversary, which start unticked. New birthdays start ticked; those already in the almanac
// start unticked and are marked so; contacts without a usable birthday cannot be ticked and say
// why. The Import button takes the ticked rows.
class ImportContactsDialog : public QDialog {
    Q_OBJECT
public:
    ImportContactsDialog(std::vector<BirthdayCandidate> candidates, QWidget* parent = nullptr);

    // The entries of the ticked rows, in the order of the rows.
    std::vector<NewEntry> ChosenEntries() const;
    QTableWidget* Table() const { return table_; }

    // Columns of the table.
    enum Column { kNameColumn, kBirthdayColumn, kNoteColumn };

private:
    void UpdateSummary();

    static constexpr int kHeadingRow = -1;

    std::vector<BirthdayCandidate> candidates_;
    std::vector<int> rowCandidates_; // the candidate of each row, or kHeadingRow
    QTableWidget* table_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* importButton_ = nullptr;
};

} // namespace qv
