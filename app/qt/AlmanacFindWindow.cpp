/*
 * Implements the almanac search window and the model listing its results. Typing restarts a short
 * timer, or searches at once when the new text only narrows a modest result list. A search needs
 * an index of the current data directory. When there is none, or it belongs to another folder or
 * is out of date, a worker thread builds one and hands it back through a queued call, which then
 * runs the search. The model holds the index it was filled from, so its rows keep reading from
 * that index even after the window takes a newer one.
 */
#include "app/qt/AlmanacFindWindow.h"

#include "controls/qt/EntryKindName.h"
#include "settings/qt/QtTranslation.h"
#include "store/AlmanacSearch.h"
#include "store/RecordLine.h"
#include "text/TextEncoding.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace qv {

namespace {

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The view points into `bytes` and is valid only while that array lives unchanged.
std::string_view Bytes(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

void AlmanacResultsModel::SetResults(std::shared_ptr<const AlmanacIndex> index,
                                     std::vector<std::uint32_t> found) {
    // A full reset, since the whole list is replaced at once.
    beginResetModel();
    index_ = std::move(index);
    found_ = std::move(found);
    endResetModel();
}

std::string_view AlmanacResultsModel::FirstLine(int row) const {
    // No bounds check: callers pass a row below rowCount().
    return index_->FirstLine(found_[static_cast<std::size_t>(row)]);
}

int AlmanacResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(found_.size());
}

int AlmanacResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AlmanacResultsModel::data(const QModelIndex& index, int role) const {
    // Only display and tool tip roles carry data, and a row past the end yields nothing.
    if (!index.isValid() || index.row() >= rowCount() ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const std::uint32_t entry = found_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case When:
        return Utf8(DescribeWhen(index_->FirstLine(entry)));
    case Kind:
        return EntryKindName(index_->Kind(entry));
    default:
        break;
    }
    // The first line, with the further lines in the tool tip.
    if (role == Qt::DisplayRole)
        return Utf8(text::Decode(record::Text(index_->FirstLine(entry))));
    // For the tool tip, every line of the entry, the first included, one per line.
    QStringList lines;
    for (const std::string_view line : index_->Lines(entry))
        lines << Utf8(text::Decode(record::Text(line)));
    return lines.join(QLatin1Char('\n'));
}

QVariant AlmanacResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    // Translators: the column heads of the almanac's search results.
    case When:
        return QtTr("When");
    case Kind:
        return QtTr("Kind");
    default:
        // The last column, Text, is the default.
        return QtTr("Text");
    }
}

AlmanacFindWindow::AlmanacFindWindow(std::function<DataDirectory()> directory, GoToEntry goToEntry,
                                     QWidget* parent)
    : QDialog(parent), directory_(std::move(directory)), goToEntry_(std::move(goToEntry)) {
    setObjectName(QStringLiteral("findInAlmanacWindow"));
    setWindowTitle(QtTr("Find in Almanac"));
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("almanacSearchBox"));
    box_->setPlaceholderText(QtTr("Text to find in every entry"));
    box_->setClearButtonEnabled(true);
    // The box has no label of its own: the window's title names it.
    box_->setAccessibleName(QtTr("Find in Almanac"));
    box_->setAccessibleDescription(box_->placeholderText());
    results_ = new QTreeView(this);
    results_->setAccessibleName(QtTr("Entries found"));
    results_->setAccessibleDescription(
        QtTr("Enter shows the entry's next day with its first line selected"));
    results_->setObjectName(QStringLiteral("almanacResults"));
    results_->setRootIsDecorated(false);
    results_->setUniformRowHeights(true); // a long list scrolls without measuring every row
    results_->setAllColumnsShowFocus(true);
    results_->setSelectionBehavior(QAbstractItemView::SelectRows);
    results_->setSelectionMode(QAbstractItemView::SingleSelection);
    results_->setModel(&model_);
    results_->header()->setStretchLastSection(true);
    // Fixed widths for When and Kind; Text stretches over the rest.
    results_->setColumnWidth(AlmanacResultsModel::When, 190);
    results_->setColumnWidth(AlmanacResultsModel::Kind, 80);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("almanacSearchStatus"));
    layout->addWidget(box_);
    layout->addWidget(results_, 1);
    layout->addWidget(status_);
    resize(560, 380);

    pause_ = new QTimer(this);
    // Single shot: each keystroke restarts it, so a search runs only after a pause in typing.
    pause_->setSingleShot(true);
    pause_->setInterval(kPauseMs);
    connect(pause_, &QTimer::timeout, this, &AlmanacFindWindow::SearchNow);
    connect(box_, &QLineEdit::textChanged, this, &AlmanacFindWindow::TextChanged);
    connect(results_, &QTreeView::activated, this,
            [this](const QModelIndex& index) { GoToRow(index.row()); });
}

AlmanacFindWindow::~AlmanacFindWindow() {
    // The worker checks this flag and stops. The join is needed both because the worker captured
    // `this` and because destroying a joinable std::thread ends the program.
    cancelBuild_ = true;
    if (builder_.joinable())
        builder_.join();
}

void AlmanacFindWindow::ShowRaised() {
    show();
    raise();
    activateWindow();
    box_->setFocus(Qt::ShortcutFocusReason);
    // Selecting the old text lets new typing replace it.
    box_->selectAll();
}

void AlmanacFindWindow::TextChanged() {
    const QByteArray text = box_->text().toUtf8();
    // Searching at once needs an index the shown results came from, at most kNarrowAtOnce of them,
    // and text that narrows the shown text.
    const bool narrowsFewResults = index_ != nullptr && model_.Index() == index_ &&
                                   model_.Found().size() <= kNarrowAtOnce &&
                                   AlmanacIndex::Narrows(Bytes(text), Bytes(shownText_));
    // Otherwise start() restarts a running timer, pushing the search kPauseMs past this keystroke.
    if (narrowsFewResults)
        SearchNow();
    else
        pause_->start();
}

void AlmanacFindWindow::SearchNow() {
    // A direct call cancels the pending pause so the same text is not searched twice.
    pause_->stop();
    // Asked anew for each search, since the data directory may have changed.
    const DataDirectory directory = directory_();
    // Without a usable index the search waits: TakeIndex calls this again and uses the box's text
    // at that moment.
    if (index_ == nullptr || index_->Directory().Path() != directory.Path() ||
        !index_->UpToDate()) {
        StartBuild(directory); // the search runs when the index arrives
        return;
    }
    const QByteArray text = box_->text().toUtf8();
    // Typing on narrows the results shown: only they need searching again.
    std::vector<std::uint32_t> found =
        model_.Index() == index_
            ? index_->FindWithin(Bytes(text), Bytes(shownText_), model_.Found())
            : index_->Find(Bytes(text));
    model_.SetResults(index_, std::move(found));
    // Recorded so the next keystroke can tell whether it narrows this text.
    shownText_ = text;
    const int count = model_.rowCount();
    // An empty box clears the status; zero results say so; otherwise a translated count such as "3
    // entries".
    if (box_->text().isEmpty())
        status_->clear();
    else if (count == 0)
        status_->setText(QtTr("Nothing found"));
    else
        status_->setText(QString::fromUtf8(
            FormatMessage(TrPlural("{1} entry", "{1} entries", static_cast<unsigned long>(count)),
                          {std::to_string(count)})));
    // Only the first unreadable file is named, after the count.
    if (!index_->Unreadable().empty())
        // Translators: {1} is how many entries were found, {2} a data file that could not be
        // read.
        status_->setText(QtTrFormat("{1} (unreadable: {2})",
                                    {status_->text(), Utf8(index_->Unreadable().front())}));
    // The first result becomes current, so Enter goes to it at once.
    if (count > 0)
        results_->setCurrentIndex(model_.index(0, 0));
    emit resultsShown();
}

void AlmanacFindWindow::StartBuild(const DataDirectory& directory) {
    // One build at a time; searches asked for meanwhile return, and the build's own search picks
    // up the latest text.
    if (building_)
        return;
    building_ = true;
    status_->setText(QtTr("Reading the almanac..."));
    // A finished earlier worker must be joined before the thread is replaced, since assigning to a
    // joinable std::thread ends the program.
    if (builder_.joinable())
        builder_.join();
    cancelBuild_ = false;
    // The lambda copies `directory`, so the worker does not depend on the caller's object.
    builder_ = std::thread([this, directory] {
        auto index =
            std::make_shared<const AlmanacIndex>(AlmanacIndex::Build(directory, &cancelBuild_));
        // When cancelled, nothing is queued. Otherwise TakeIndex runs on the window's thread, and
        // Qt drops the call if the window is gone first.
        if (!cancelBuild_)
            QMetaObject::invokeMethod(
                this, [this, index] { TakeIndex(index); }, Qt::QueuedConnection);
    });
}

void AlmanacFindWindow::TakeIndex(std::shared_ptr<const AlmanacIndex> index) {
    // Queuing this call was the worker's last step, so the join waits at most for it to return.
    if (builder_.joinable())
        builder_.join();
    building_ = false;
    index_ = std::move(index);
    SearchNow();
}

void AlmanacFindWindow::GoToRow(int row) {
    // The row is -1 when no result is current; such rows are ignored.
    if (row < 0 || row >= model_.rowCount())
        return;
    goToEntry_(model_.FirstLine(row));
}

void AlmanacFindWindow::keyPressEvent(QKeyEvent* event) {
    // Enter in the box or the list goes to the current result; the dialog has no default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter during the pause searches first, so the chosen entry belongs to the typed text.
        if (pause_->isActive())
            SearchNow();
        GoToRow(results_->currentIndex().row());
        return;
    }
    // Down in the box moves into the list, where the arrows then pick a result.
    if (event->key() == Qt::Key_Down && box_->hasFocus()) {
        results_->setFocus();
        return;
    }
    // Any other key keeps the dialog's own handling.
    QDialog::keyPressEvent(event);
}

} // namespace qv
