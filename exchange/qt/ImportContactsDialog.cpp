/*
 * Builds the birthday preview from the planned candidates. Rows and candidates are not one to one:
 * rowCandidates_ maps each table row either to a candidate index or to kHeadingRow, a bold heading
 * row without a candidate. The constructor fills the rows through the shared preview helpers.
 * ChosenEntries walks the same map to collect the ticked, usable entries. UpdateSummary runs on
 * every item change, recounts the ticks, and enables Import only when at least one row is ticked.
 */
#include "exchange/qt/ImportContactsDialog.h"

#include "exchange/qt/ImportPreview.h"
#include "settings/qt/QtTranslation.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace qv {

namespace {

// The New and Present notes append any warning after a semicolon. The two skipped states show the
// reason instead and leave out the warning.
QString NoteOf(const BirthdayCandidate& candidate) {
    const bool warned = !candidate.warning.empty();
    const QString warning = PreviewText(candidate.warning);
    switch (candidate.state) {
    case BirthdayCandidate::State::New:
        // Translators: the note on a contact the import would add; {1} is a warning about it.
        return warned ? QtTrFormat("new; {1}", {warning}) : QtTr("new");
    case BirthdayCandidate::State::Present:
        return warned ? QtTrFormat("already in the almanac; {1}", {warning})
                      : QtTr("already in the almanac");
    // Both states fall out of the switch into the shared "skipped" note.
    case BirthdayCandidate::State::NoBirthday:
    case BirthdayCandidate::State::Refused:
        break;
    }
    // Translators: {1} says why, as "no birthday".
    return QtTrFormat("skipped: {1}", {PreviewText(candidate.reason)});
}

// Only New and Present rows get a check box; NoBirthday and Refused rows are shown disabled.
bool Usable(const BirthdayCandidate& candidate) {
    return candidate.state == BirthdayCandidate::State::New ||
           candidate.state == BirthdayCandidate::State::Present;
}

} // namespace

ImportContactsDialog::ImportContactsDialog(std::vector<BirthdayCandidate> candidates,
                                           QWidget* parent)
    : QDialog(parent), candidates_(std::move(candidates)) {
    setObjectName(QStringLiteral("importBirthdaysDialog"));
    setWindowTitle(QtTr("Import Birthdays from Contacts"));

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summary"));

    // The anniversaries follow the birthdays under a heading row of their own.
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        // A heading opens each run of non-birthday candidates. Kinds B,B,A,A give the rows 0, 1,
        // heading, 2, 3, and A,A alone gives heading, 0, 1.
        if (candidates_[i].kind != EntryKind::Birthday &&
            (i == 0 || candidates_[i - 1].kind == EntryKind::Birthday))
            rowCandidates_.push_back(kHeadingRow);
        rowCandidates_.push_back(static_cast<int>(i));
    }
    table_ =
        NewPreviewTable(this, QStringLiteral("contacts"), static_cast<int>(rowCandidates_.size()),
                        // Translators: the columns of the import preview.
                        {QtTr("Contact"), QtTr("Date"), QtTr("Note")});
    for (int row = 0; row < table_->rowCount(); ++row) {
        const int index = rowCandidates_[static_cast<std::size_t>(row)];
        if (index == kHeadingRow) {
            auto* heading = new QTableWidgetItem(QtTr("Anniversaries"));
            // The heading is only enabled and not checkable, so its check state reads as unchecked
            // and TickedRows never counts it.
            heading->setFlags(Qt::ItemIsEnabled);
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            table_->setItem(row, kNameColumn, heading);
            // The heading spans all three columns; only its first cell holds an item.
            table_->setSpan(row, 0, 1, 3);
            continue;
        }
        const BirthdayCandidate& candidate = candidates_[static_cast<std::size_t>(index)];
        // New birthdays start ticked; anniversaries only when the user asks for them.
        SetPreviewRow(table_, row, Usable(candidate),
                      candidate.state == BirthdayCandidate::State::New &&
                          candidate.kind == EntryKind::Birthday,
                      candidate.name.empty() ? QtTr("(no name)") : PreviewText(candidate.name),
                      PreviewText(candidate.whenText), NoteOf(candidate));
    }
    importButton_ = LayOutPreview(this, summary_, table_, 560, 400);
    // Connected only after LayOutPreview has returned importButton_, which UpdateSummary enables
    // or disables.
    connect(table_, &QTableWidget::itemChanged, this, &ImportContactsDialog::UpdateSummary);
    UpdateSummary();
}

std::vector<NewEntry> ImportContactsDialog::ChosenEntries() const {
    std::vector<NewEntry> entries;
    for (int row = 0; row < table_->rowCount(); ++row) {
        const int index = rowCandidates_[static_cast<std::size_t>(row)];
        // Heading rows have no candidate and add no entry.
        if (index == kHeadingRow)
            continue;
        const BirthdayCandidate& candidate = candidates_[static_cast<std::size_t>(index)];
        // Usable is tested again, so a disabled row can never add an entry, whatever its item
        // holds.
        if (Usable(candidate) && table_->item(row, kNameColumn)->checkState() == Qt::Checked)
            entries.push_back(candidate.entry);
    }
    return entries;
}

void ImportContactsDialog::UpdateSummary() {
    // The counts come from the candidates, not the table, so heading rows never enter the totals.
    const BirthdayImportCounts counts = CountCandidates(candidates_);
    // From the check boxes: a tick needs no copy of the chosen entries.
    const int chosen = TickedRows(table_);
    const QString ticked = QString::number(chosen);
    // The total counts candidates, not rows; three birthdays and two anniversaries give 5,
    // although the table has 6 rows.
    const QString total = QString::number(candidates_.size());
    const QString present = QString::number(counts.present);
    const QString noBirthday = QString::number(counts.noBirthday);
    // The clause about refused names appears only when at least one contact was refused.
    summary_->setText(
        counts.refused > 0
            ? QtTrFormat("{1} of {2} contacts ticked for import; {3} already in the almanac, {4} "
                         "without a usable birthday, {5} with a name that cannot be stored.",
                         {ticked, total, present, noBirthday, QString::number(counts.refused)})
            : QtTrFormat("{1} of {2} contacts ticked for import; {3} already in the almanac, {4} "
                         "without a usable birthday.",
                         {ticked, total, present, noBirthday}));
    importButton_->setEnabled(chosen > 0);
}

} // namespace qv
