#include "navigation/CalendarGrid.h"

#include "store/CalendarDate.h"

namespace qv {

void CalendarGrid::FillGrid(int year, int month, int highlightDay) {
    year_ = year;
    month_ = month;
    const int weekday = CalendarDate{year, month, 1}.Weekday();
    const int length = CalendarDate::DaysInMonth(year, month);
    selected_ = -1;
    for (int cell = 0; cell < kCells; ++cell) {
        const int day = cell - weekday + 2;
        days_[cell] = day >= 1 && day <= length ? day : 0;
        if (days_[cell] != 0 && days_[cell] == highlightDay)
            selected_ = cell;
    }
}

int CalendarGrid::DayAt(int cell) const {
    return cell >= 0 && cell < kCells ? days_[cell] : 0;
}

int CalendarGrid::CellOf(int day) const {
    for (int cell = 0; cell < kCells; ++cell) {
        if (day > 0 && days_[cell] == day)
            return cell;
    }
    return -1;
}

void CalendarGrid::Select(int cell) {
    if (DayAt(cell) > 0)
        selected_ = cell;
}

} // namespace qv
