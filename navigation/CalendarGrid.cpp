/*
 * Maps a month onto a fixed grid of kCells day cells. Day 1 goes in the column of its weekday
 * counted from the user's first weekday, and cells outside the month hold 0. selected_ is a cell
 * index or -1; FillGrid sets it from the highlighted day, and Select sets it from a cell.
 */
#include "navigation/CalendarGrid.h"

#include "store/CalendarDate.h"
#include "store/DateWording.h"

namespace qv {

void CalendarGrid::FillGrid(int year, int month, int highlightDay) {
    year_ = year;
    month_ = month;
    // The column of the month's first day: 0..6, so that 31 days always fit the 37 cells.
    const int column = (CalendarDate{year, month, 1}.Weekday() - FirstWeekday() + 7) % 7;
    const int length = CalendarDate::DaysInMonth(year, month);
    selected_ = -1;
    for (int cell = 0; cell < kCells; ++cell) {
        const int day = cell - column + 1;
        days_[cell] = day >= 1 && day <= length ? day : 0;
        if (days_[cell] != 0 && days_[cell] == highlightDay)
            selected_ = cell;
    }
}

int CalendarGrid::FirstWeekday() {
    const int first = CurrentDateStyle().firstWeekday;
    // A first weekday outside 1..7 falls back to 1.
    return first >= 1 && first <= 7 ? first : 1;
}

int CalendarGrid::DayAt(int cell) const {
    return cell >= 0 && cell < kCells ? days_[cell] : 0;
}

int CalendarGrid::CellOf(int day) const {
    for (int cell = 0; cell < kCells; ++cell) {
        // The day > 0 test keeps 0 from matching an empty cell.
        if (day > 0 && days_[cell] == day)
            return cell;
    }
    return -1;
}

void CalendarGrid::Select(int cell) {
    // Empty cells and out-of-range indexes leave the selection unchanged.
    if (DayAt(cell) > 0)
        selected_ = cell;
}

} // namespace qv
