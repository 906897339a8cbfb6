#include "exchange/qt/ImportContactsDialog.h"

#include <QDialogButtonBox>
#include <QFont>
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

QString NoteOf(const BirthdayCandidate& candidate) {
    const QString warning =
        candidate.warning.empty() ? QString() : QStringLiteral("; ") + Utf8(candidate.warning);
    switch (candidate.state) {
    case BirthdayCandidate::State::New:
        return QStringLiteral("new") + warning;
    case BirthdayCandidate::State::Present:
        return QStringLiteral("already in the almanac") + warning;
    case BirthdayCandidate::State::NoBirthday:
    case BirthdayCandidate::State::Refused:
        break;
    }
    return QStringLiteral("skipped: ") + Utf8(candidate.reason);
}

bool Usable(const BirthdayCandidate& candidate) {
    return candidate.state == BirthdayCandidate::State::New ||
           candidate.state == BirthdayCandidate::State::Present;
}

} // namespace

ImportContactsDialog::ImportContactsDialog(std::vector<BirthdayCandidate> candidates,
                                           QWidget* parent)
    : QDialog(parent), candidates_(std::move(candidates)) {
    setObjectName(QStringLiteral("importBirthdaysDialog"));
    setWindowTitle(QStringLiteral("Import Birthdays from Contacts"));

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summary"));

    // The anniversaries follow the birthdays under a heading row of their own.
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        if (candidates_[i].kind != EntryKind::Birthday &&
            (i == 0 || candidates_[i - 1].kind == EntryKind::Birthday))
            rowCandidates_.push_back(kHeadingRow);
        rowCandidates_.push_back(static_cast<int>(i));
    }
    table_ = new QTableWidget(static_cast<int>(rowCandidates_.size()), 3, this);
    table_->setObjectName(QStringLiteral("contacts"));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("Contact"), QStringLiteral("Date"), QStringLiteral("Note")});
    table_->verticalHeader()->hide();
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < table_->rowCount(); ++row) {
        const int index = rowCandidates_[static_cast<std::size_t>(row)];
        if (index == kHeadingRow) {
            auto* heading = new QTableWidgetItem(QStringLiteral("Anniversaries"));
            heading->setFlags(Qt::ItemIsEnabled);
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            table_->setItem(row, kNameColumn, heading);
            table_->setSpan(row, 0, 1, 3);
            continue;
        }
        const BirthdayCandidate& candidate = candidates_[static_cast<std::size_t>(index)];
        const bool usable = Usable(candidate);
        auto* name = new QTableWidgetItem(candidate.name.empty() ? QStringLiteral("(no name)")
                                                                 : Utf8(candidate.name));
        name->setFlags(usable ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::NoItemFlags);
        // New birthdays start ticked; anniversaries only when the user asks for them.
        if (usable)
            name->setCheckState(candidate.state == BirthdayCandidate::State::New &&
                                        candidate.kind == EntryKind::Birthday
                                    ? Qt::Checked
                                    : Qt::Unchecked);
        table_->setItem(row, kNameColumn, name);
        auto* when = new QTableWidgetItem(Utf8(candidate.whenText));
        when->setFlags(usable ? Qt::ItemIsEnabled : Qt::NoItemFlags);
        table_->setItem(row, kBirthdayColumn, when);
        auto* note = new QTableWidgetItem(NoteOf(candidate));
        note->setFlags(usable ? Qt::ItemIsEnabled : Qt::NoItemFlags);
        table_->setItem(row, kNoteColumn, note);
    }
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    connect(table_, &QTableWidget::itemChanged, this, &ImportContactsDialog::UpdateSummary);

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
    resize(560, 400);
    UpdateSummary();
}

std::vector<NewEntry> ImportContactsDialog::ChosenEntries() const {
    std::vector<NewEntry> entries;
    for (int row = 0; row < table_->rowCount(); ++row) {
        const int index = rowCandidates_[static_cast<std::size_t>(row)];
        if (index == kHeadingRow)
            continue;
        const BirthdayCandidate& candidate = candidates_[static_cast<std::size_t>(index)];
        if (Usable(candidate) && table_->item(row, kNameColumn)->checkState() == Qt::Checked)
            entries.push_back(candidate.entry);
    }
    return entries;
}

void ImportContactsDialog::UpdateSummary() {
    const BirthdayImportCounts counts = CountCandidates(candidates_);
    const auto chosen = static_cast<qsizetype>(ChosenEntries().size());
    summary_->setText(
        QStringLiteral("%1 of %2 contacts ticked for import; %3 already in the "
                       "almanac, %4 without a usable birthday%5.")
            .arg(chosen)
            .arg(candidates_.size())
            .arg(counts.present)
            .arg(counts.noBirthday)
            .arg(counts.refused > 0
                     ? QStringLiteral(", %1 with a name that cannot be stored").arg(counts.refused)
                     : QString()));
    importButton_->setEnabled(chosen > 0);
}

} // namespace qv
