#pragma once

#include "store/CalendarDate.h"

#include <QDockWidget>

#include <functional>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

class Clock;
class DataDirectory;

// The "Upcoming Days" panel docked beside the day text: the next days that have entries, each
// under its heading ("Today", "Tomorrow", "Wednesday, 12/16"), with each entry's kind and text
// and a birthday's age. Activating a heading or an entry (double-click, Enter) asks to go to its
// day. A data file that cannot be read is named once above the list. While hidden it reads
// nothing; a refresh asked for meanwhile is done when it shows again.
class UpcomingDaysPanel : public QDockWidget {
    Q_OBJECT
public:
    // `directory` gives the data directory to read at each refresh; `goToDay` shows a day in the
    // main view.
    UpcomingDaysPanel(std::function<const DataDirectory&()> directory, const Clock& clock,
                      std::function<void(const CalendarDate&)> goToDay, QWidget* parent = nullptr);

    // How many days from today on the panel covers; refreshes when it changed.
    void SetDayCount(int days);
    int DayCount() const { return dayCount_; }

    // Reads the days again (now when shown, else when next shown).
    void Refresh();

    QTreeWidget* List() const { return list_; }
    QLabel* ProblemNote() const { return problemNote_; }

    // The item role that holds an item's date as YYYYMMDD.
    static constexpr int kDateRole = Qt::UserRole + 1;

signals:
    // The panel's own close button hid it.
    void closedByUser();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Reload();
    void OnActivated(QTreeWidgetItem* item);

    std::function<const DataDirectory&()> directory_;
    const Clock& clock_;
    std::function<void(const CalendarDate&)> goToDay_;
    int dayCount_;
    bool stale_ = true;
    QLabel* problemNote_ = nullptr;
    QTreeWidget* list_ = nullptr;
};

} // namespace qv
