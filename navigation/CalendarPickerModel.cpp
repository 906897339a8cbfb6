#include "navigation/CalendarPickerModel.h"

#include "store/DataDirectory.h"

namespace qv {

void CalendarPickerModel::SetDate(const CalendarDate& date) {
    date_ = date;
    grid_.FillGrid(date.year, date.month, date.day);
}

std::string CalendarPickerModel::Caption() const {
    return std::string(DataDirectory::MonthDisplayName(date_.month)) + " " +
           std::to_string(date_.year);
}

bool CalendarPickerModel::Navigate(Move move, const CalendarDate& loaded, int barMonth, int barDay,
                                   int barYear) {
    int year = date_.year;
    int month = date_.month;
    switch (move) {
    case Move::MonthForward:
        month = month % 12 + 1;
        year += month == 1 ? 1 : 0;
        break;
    case Move::MonthBack:
        month = (month + 10) % 12 + 1;
        year -= month == 12 ? 1 : 0;
        break;
    case Move::YearForward:
        ++year;
        break;
    case Move::YearBack:
        --year;
        break;
    }
    if (year < CalendarDate::kFirstYear || year > CalendarDate::kLastYear)
        return false;
    date_ = loaded.year == year && loaded.month == month ? loaded : CalendarDate{year, month, 1};
    const int highlight = barMonth == month && barYear == year ? barDay : -1;
    grid_.FillGrid(year, month, highlight);
    return true;
}

std::optional<CalendarDate> CalendarPickerModel::DateOfCell(int cell) const {
    const int day = grid_.DayAt(cell);
    if (day <= 0)
        return std::nullopt;
    return CalendarDate{grid_.Year(), grid_.Month(), day};
}

} // namespace qv
