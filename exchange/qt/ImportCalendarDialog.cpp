#include "exchange/qt/ImportCalendarDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString NoteOf(const CalendarCandidate& candidate) {
    switch (candidate.state) {
    case CalendarCandidate::State::New:
        return QStringLiteral("new");
    case CalendarCandidate::State::Present:
        return QStringLiteral("already in the almanac");
    case CalendarCandidate::State::Skipped:
        break;
    }
    return QStringLiteral("skipped: ") + Utf8(candidate.reason);
}

} // namespace

ImportCalendarDialog::ImportCalendarDialog(std::vector<CalendarCandidate> candidates,
                                           QWidget* parent)
    : QDialog(parent), candidates_(std::move(candidates)) {
    setObjectName(QStringLiteral("importCalendarDialog"));
    setWindowTitle(QStringLiteral("Import from Calendar"));

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summary"));

    table_ = new QTableWidget(static_cast<int>(candidates_.size()), 3, this);
    table_->setObjectName(QStringLiteral("events"));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("Event"), QStringLiteral("Becomes"), QStringLiteral("Note")});
    table_->verticalHeader()->hide();
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < table_->rowCount(); ++row) {
        const CalendarCandidate& candidate = candidates_[static_cast<std::size_t>(row)];
        const bool usable = candidate.state != CalendarCandidate::State::Skipped;
        auto* title = new QTableWidgetItem(candidate.title.empty() ? QStringLiteral("(no title)")
                                                                   : Utf8(candidate.title));
        title->setFlags(usable ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::NoItemFlags);
        if (usable)
            title->setCheckState(candidate.state == CalendarCandidate::State::New ? Qt::Checked
                                                                                  : Qt::Unchecked);
        table_->setItem(row, kTitleColumn, title);
        auto* becomes = new QTableWidgetItem(
            usable ? Utf8(candidate.kindText + " " + candidate.whenText) : QString());
        becomes->setFlags(usable ? Qt::ItemIsEnabled : Qt::NoItemFlags);
        table_->setItem(row, kEntryColumn, becomes);
        auto* note = new QTableWidgetItem(NoteOf(candidate));
        note->setFlags(usable ? Qt::ItemIsEnabled : Qt::NoItemFlags);
        table_->setItem(row, kNoteColumn, note);
    }
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    connect(table_, &QTableWidget::itemChanged, this, &ImportCalendarDialog::UpdateSummary);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    importButton_ = buttons->addButton(QStringLiteral("&Import"), QDialogButtonBox::AcceptRole);
    importButton_->setObjectName(QStringLiteral("importButton"));
    importButton_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(table_);
    layout->addWidget(buttons);
    resize(640, 420);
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
    const auto chosen = static_cast<qsizetype>(ChosenEntries().size());
    summary_->setText(QStringLiteral("%1 of %2 events ticked for import; %3 already in the "
                                     "almanac, %4 the almanac cannot hold exactly.")
                          .arg(chosen)
                          .arg(candidates_.size())
                          .arg(counts.present)
                          .arg(counts.skipped));
    importButton_->setEnabled(chosen > 0);
}

} // namespace qv
