#pragma once

#include "navigation/CalendarPickerModel.h"
#include "navigation/DaysWithEntries.h"

#include <QDialog>

#include <array>
#include <optional>
#include <utility>

class QGroupBox;
class QHBoxLayout;
class QLabel;

namespace qv {

class CDayCell;
class CDialogBitmapButton;
class DateBarModel;

// The calendar picker: a modeless window showing one month under the weekday heads, with four
// buttons that move it by a month or a year (disabled where they would leave 1970..2037); the
// month and year show above the grid. Clicking a day loads it through the date bar. Escape hides
// the window; OK closes it for good. Days with entries carry a mark; the day cells take the
// keyboard focus (arrow keys move by a day or a week, Page Up/Down by a month, Enter or Space
// picks the day).
class CCalendarDlg : public QDialog {
    Q_OBJECT
public:
    CCalendarDlg(DateBarModel& bar, const CalendarDate& start, QWidget* parent = nullptr);

    // Shows the month of `date` with its day selected.
    void SetDate(const CalendarDate& date);
    const CalendarPickerModel& Picker() const { return picker_; }
    CDayCell* Cell(int index) const { return cells_.at(static_cast<std::size_t>(index)); }

    // The navigation buttons' work: move the shown month; nothing is loaded. False when the move
    // would leave 1970..2037.
    bool Navigate(CalendarPickerModel::Move move);
    // A clicked day: the date bar takes it and loads it.
    void PickCell(int index);
    // The data files changed: the marks of the shown month are read again.
    void RefreshMarks() { ShowMarks(); }

    // OK: the window is closed for good.
    void accept() override;

signals:
    void closedForGood();
    void visibilityChanged(bool visible);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The weekday heads and the six rows of day cells, in a frame.
    QGroupBox* BuildDayGrid();
    QHBoxLayout* BuildNavigationRow();
    void ShowMonth();
    void ShowSelection();
    // Reads which days of the shown month have entries: the files may have changed since.
    void ShowMarks();
    // Makes the cell of `day` the one Tab reaches in the grid, and gives it the focus if asked.
    void FocusDay(int day, bool takeFocus);
    // Shows a keyboard step the picker worked out: its move, then the focus on its day.
    void ShowStep(const std::optional<CalendarPickerModel::KeyStep>& step);

    DateBarModel& bar_;
    CalendarPickerModel picker_;
    MonthMarksCache marks_;
    std::array<CDayCell*, CalendarGrid::kCells> cells_{};
    QLabel* caption_ = nullptr;
    std::array<QLabel*, CalendarGrid::kColumns> weekdayHeads_{};
    std::array<std::pair<CalendarPickerModel::Move, QWidget*>, 4> moveButtons_{};
};

} // namespace qv
