#include "exchange/qt/ImportCalendarDialog.h"

#include "exchange/qt/ImportPreview.h"
#include "settings/qt/QtTranslation.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace qv {

namespace {

QString NoteOf(const CalendarCandidate& candidate) {
    switch (candidate.state) {
    case CalendarCandidate::State::New:
        // Translators: the note on an event the import would add.
        return QtTr("new");
    case CalendarCandidate::State::Present:
        return QtTr("already in the almanac");
    case CalendarCandidate::State::Skipped:
        break;
    }
    // Translators: {1} says why, as "it has a time of day".
    return QtTrFormat("skipped: {1}", {PreviewText(candidate.reason)});
}

} // namespace

ImportCalendarDialog::ImportCalendarDialog(std::vector<CalendarCandidate> candidates,
                                           QWidget* parent)
    : QDialog(parent), candidates_(std::move(candidates)) {
    setObjectName(QStringLiteral("importCalendarDialog"));
    setWindowTitle(QtTr("Import from Calendar"));

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summary"));

    table_ = NewPreviewTable(this, QStringLiteral("events"), static_cast<int>(candidates_.size()),
                             // Translators: the columns of the import preview: the event in the
                             // calendar file, the almanac entry it becomes, a note on it.
                             {QtTr("Event"), QtTr("Becomes"), QtTr("Note")});
    for (int row = 0; row < table_->rowCount(); ++row) {
        const CalendarCandidate& candidate = candidates_[static_cast<std::size_t>(row)];
        const bool usable = candidate.state != CalendarCandidate::State::Skipped;
        SetPreviewRow(table_, row, usable, candidate.state == CalendarCandidate::State::New,
                      candidate.title.empty() ? QtTr("(no title)") : PreviewText(candidate.title),
                      // Translators: {1} is the kind of entry ("birthday", "event", "reminder"),
                      // {2} when it is shown ("12/13/1950", "09/01 on Mondays").
                      usable ? QtTrFormat("{1} {2}", {PreviewText(candidate.kindText),
                                                      PreviewText(candidate.whenText)})
                             : QString(),
                      NoteOf(candidate));
    }
    importButton_ = LayOutPreview(this, summary_, table_, 640, 420);
    connect(table_, &QTableWidget::itemChanged, this, &ImportCalendarDialog::UpdateSummary);
    UpdateSummary();
}

std::vector<NewEntry> ImportCalendarDialog::ChosenEntries() const {
    std::vector<NewEntry> entries;
    for (int row = 0; row < table_->rowCount(); ++row) {
        const CalendarCandidate& candidate = candidates_[static_cast<std::size_t>(row)];
        if (candidate.state != CalendarCandidate::State::Skipped &&
            table_->item(row, kTitleColumn)->checkState() == Qt::Checked)
            entries.push_back(candidate.entry);
    }
    return entries;
}

void ImportCalendarDialog::UpdateSummary() {
    const CalendarImportCounts counts = CountCandidates(candidates_);
    // From the check boxes: a tick needs no copy of the chosen entries.
    const int chosen = TickedRows(table_);
    summary_->setText(
        QtTrFormat("{1} of {2} events ticked for import; {3} already in the "
                   "almanac, {4} the almanac cannot hold exactly.",
                   {QString::number(chosen), QString::number(candidates_.size()),
                    QString::number(counts.present), QString::number(counts.skipped)}));
    importButton_->setEnabled(chosen > 0);
}

} // namespace qv
