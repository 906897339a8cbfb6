/*
 * Builds the dock panel of upcoming days: a note of read problems above a two-column tree whose
 * top items are day headings and whose children are that day's entries. Refresh only marks the
 * list stale and reloads at once when the panel is visible; showEvent reloads a stale list, so a
 * hidden panel reads nothing. Reload asks ListUpcomingDays for dayCount_ days from the clock's
 * today, rebuilds the tree and puts the previously current item back. Every heading and entry
 * stores its date under kDateRole as a YYYYMMDD number, which activation turns back into a date
 * for goToDay_.
 */
#include "dayview/qt/UpcomingDaysPanel.h"

#include "controls/qt/EntryKindName.h"
#include "dayview/UpcomingDays.h"
#include "ports/Clock.h"
#include "settings/UpcomingSettings.h"
#include "settings/qt/QtTranslation.h"
#include "store/DataDirectory.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace qv {

namespace {
// Makes an entry's row as tall as its text needs, wrapped at the width of the text column: a
// tree view lays out its rows one line high otherwise and cuts off what does not fit (a
// birthday's age comes last).
class WrappingDelegate : public QStyledItemDelegate {
public:
    explicit WrappingDelegate(QTreeView* view) : QStyledItemDelegate(view), view_(view) {}

    // Only column 1, the entry text, is measured. Headings span from column 0 and keep the default
    // hint. The usable width is the column's section size less twice the focus frame margin plus
    // one: a 200-pixel section with a margin metric of 2 leaves 194 pixels. The text is measured
    // word-wrapped at that width, and the row is never made lower than the default hint.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize hint = QStyledItemDelegate::sizeHint(option, index);
        if (index.column() != 1)
            return hint;
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QStyle* style = view_->style();
        const int margin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, &item, view_) + 1);
        const int width = view_->header()->sectionSize(1) - margin;
        // The column can be narrower than its margins, for instance before the first layout; the
        // default hint is kept then.
        if (width <= 0)
            return hint;
        const QRect needed = item.fontMetrics.boundingRect(
            QRect(0, 0, width, QWIDGETSIZE_MAX), Qt::AlignLeft | Qt::TextWordWrap, item.text);
        hint.setHeight(std::max(hint.height(), needed.height() + 2));
        return hint;
    }

private:
    QTreeView* view_;
};

// The year fills the digits above the last four, the month the next two and the day the last two.
// Month 3, day 9 adds 309 to the year times 10000, so keys order like dates.
int DateKey(const CalendarDate& date) {
    return date.year * 10000 + date.month * 100 + date.day;
}

// Inverts DateKey: the last four digits 0309 give month 3 and day 9, and the rest is the year.
CalendarDate DateOfKey(int key) {
    return {key / 10000, key / 100 % 100, key % 100};
}

} // namespace

// `directory` is called at each reload, so the panel always reads the directory current at that
// moment. stale_ starts true, so the first show loads the list.
UpcomingDaysPanel::UpcomingDaysPanel(std::function<const DataDirectory&()> directory,
                                     const Clock& clock,
                                     std::function<void(const CalendarDate&)> goToDay,
                                     QWidget* parent)
    : QDockWidget(QtTr("Upcoming Days"), parent), directory_(std::move(directory)), clock_(clock),
      goToDay_(std::move(goToDay)), dayCount_(upcoming::kDefaultPanelDays) {
    setObjectName(QStringLiteral("UpcomingDaysPanel"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    auto* body = new QWidget(this);
    problemNote_ = new QLabel(body);
    problemNote_->setObjectName(QStringLiteral("upcomingProblems"));
    // File names and messages show as written, without rich-text interpretation.
    problemNote_->setTextFormat(Qt::PlainText);
    problemNote_->setWordWrap(true);
    problemNote_->hide();

    list_ = new QTreeWidget(body);
    list_->setObjectName(QStringLiteral("upcomingList"));
    list_->setAccessibleName(windowTitle());
    list_->setAccessibleDescription(QtTr("Enter shows the day of the entry"));
    list_->setColumnCount(2);
    list_->setHeaderHidden(true);
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setExpandsOnDoubleClick(false);
    list_->setUniformRowHeights(false); // an entry with further lines is taller
    // A long text wraps rather than losing its end (a birthday's age comes last).
    list_->setWordWrap(true);
    list_->setTextElideMode(Qt::ElideNone);
    // Column 0 fits the kind names, and column 1 stretches over the rest; the delegate wraps text
    // at that stretched width.
    list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list_->header()->setStretchLastSection(true);
    list_->setItemDelegate(new WrappingDelegate(list_));
    // A wider or narrower panel wraps the texts anew.
    connect(list_->header(), &QHeaderView::sectionResized, list_,
            [this] { list_->doItemsLayout(); });
    // Double-click and Enter both activate an item.
    connect(list_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { OnActivated(item); });

    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(problemNote_);
    layout->addWidget(list_, 1);
    setWidget(body);
}

// An unchanged count neither refreshes nor rereads.
void UpcomingDaysPanel::SetDayCount(int days) {
    if (days == dayCount_)
        return;
    dayCount_ = days;
    Refresh();
}

// A hidden panel only remembers that it is out of date; showEvent does the reading.
void UpcomingDaysPanel::Refresh() {
    stale_ = true;
    if (isVisible())
        Reload();
}

void UpcomingDaysPanel::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    if (stale_)
        Reload();
}

void UpcomingDaysPanel::Reload() {
    // stale_ is cleared before reading, so a failed read is not retried on every show.
    stale_ = false;
    const CalendarDate today = clock_.Today();
    const UpcomingDays upcoming = ListUpcomingDays(directory_(), today, dayCount_);

    QStringList problems;
    for (const std::string& problem : upcoming.problems)
        problems << QString::fromStdString(problem);
    // The memory note comes after the per-file problems, all on one label separated by line
    // breaks.
    if (upcoming.outOfMemory)
        problems << QtTr("Not enough memory to read every day.");
    problemNote_->setText(problems.join(QLatin1Char('\n')));
    problemNote_->setVisible(!problems.isEmpty());

    // The item under the keyboard focus comes back after the refresh where it still exists.
    const QTreeWidgetItem* current = list_->currentItem();
    // The key and text are copied because clear() deletes the items. A heading has no text in
    // column 1, so an empty currentText means a heading was current. The placeholder item has no
    // date, so its invalid QVariant never matches.
    const QVariant currentDate = current != nullptr ? current->data(0, kDateRole) : QVariant();
    const QString currentText = current != nullptr ? current->text(1) : QString();

    list_->clear();
    QTreeWidgetItem* restored = nullptr;
    for (const UpcomingDay& day : upcoming.days) {
        const int key = DateKey(day.date);
        auto* heading = new QTreeWidgetItem(list_);
        heading->setText(0, QString::fromStdString(day.heading));
        heading->setData(0, kDateRole, key);
        heading->setToolTip(0, QString::fromStdString(WeekdayAndDate(day.date)));
        QFont bold = heading->font(0);
        bold.setBold(true);
        heading->setFont(0, bold);
        heading->setFirstColumnSpanned(true);
        for (const DayEntry& entry : day.entries) {
            auto* item = new QTreeWidgetItem(heading);
            item->setText(0, EntryKindName(entry.kind));
            item->setText(1, QString::fromStdString(UpcomingEntryText(entry)));
            item->setData(0, kDateRole, key);
            item->setToolTip(1, item->text(1));
            // The first entry with the same day and the same text is taken; of two identical
            // entries, the first wins.
            if (restored == nullptr && currentDate == QVariant(key) && currentText == item->text(1))
                restored = item;
        }
        // The heading is chosen only when no entry of its day matched and the former current item
        // had no column-1 text.
        if (restored == nullptr && currentDate == QVariant(key) && currentText.isEmpty())
            restored = heading;
    }
    // The user cannot expand or collapse items, so every day is opened here.
    list_->expandAll();
    if (upcoming.days.empty()) {
        // A placeholder item with no date and no flags, so it cannot be selected or activated.
        auto* none = new QTreeWidgetItem(list_);
        // Translators: {1} is the number of days the panel shows; the text for one day is
        // "Nothing today.", but a language may need the singular form for other numbers.
        none->setText(0, dayCount_ == 1 ? QtTr("Nothing today.")
                                        : QString::fromStdString(FormatMessage(
                                              TrPlural("Nothing in the next {1} day.",
                                                       "Nothing in the next {1} days.",
                                                       static_cast<unsigned long>(dayCount_)),
                                              {std::to_string(dayCount_)})));
        none->setFirstColumnSpanned(true);
        none->setFlags(Qt::NoItemFlags);
    }
    // Without a match the list is left with no current item after the rebuild.
    if (restored != nullptr)
        list_->setCurrentItem(restored);
}

// The signal goes out only when the close is accepted. Hiding the panel by code does not pass
// through closeEvent.
void UpcomingDaysPanel::closeEvent(QCloseEvent* event) {
    QDockWidget::closeEvent(event);
    if (event->isAccepted())
        emit closedByUser();
}

// The placeholder item carries no date, so activating it does nothing, and an empty goToDay_ is
// skipped.
void UpcomingDaysPanel::OnActivated(QTreeWidgetItem* item) {
    if (item == nullptr)
        return;
    const QVariant key = item->data(0, kDateRole);
    if (key.isValid() && goToDay_)
        goToDay_(DateOfKey(key.toInt()));
}

} // namespace qv
