#include "navigation/DateBarModel.h"

#include "dayview/DayDisplay.h"
#include "ports/CalendarWindow.h"
#include "ports/Clock.h"
#include "ports/DateBarFields.h"
#include "ports/Prompter.h"
#include "store/CQuorvaneDoc.h"
#include "store/DataFileChange.h"
#include "store/DateWording.h"
#include "text/Translation.h"

#include <algorithm>

namespace qv {

DateBarModel::DateBarModel(CQuorvaneDoc& doc, DateBarFields& fields) : doc_(doc), fields_(fields) {}

void DateBarModel::Create() {
    ShowCurrentDate();
    fields_.ShowToday(true);
}

int DateBarModel::FieldValue(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (negative)
        ++at;
    int value = 0;
    // Nine digits at most keep the value inside an int; the fields hold two.
    for (int digits = 0; at < text.size() && digits < 9; ++at, ++digits) {
        if (text[at] < '0' || text[at] > '9')
            break;
        value = value * 10 + (text[at] - '0');
    }
    return negative ? -value : value;
}

void DateBarModel::MonthTyped(std::string_view text) {
    month_ = FieldValue(text);
    fields_.ShowNote({});
}

void DateBarModel::DayTyped(std::string_view text) {
    // Nothing is checked while the day is typed: a message here would take the keys that
    // follow, and the month may still change.
    day_ = FieldValue(text);
    fields_.ShowNote({});
}

std::string DateBarModel::CorrectionNote(int month, int lastDay) {
    if (month < 1 || month > 12)
        return {};
    // Translators: the note beside the date bar: {1} the month's name, {2} its number of days,
    // {3} the day shown instead, day and month in the user's date order.
    return TrFormat("{1} has only {2} days: showing {3}",
                    {MonthName(month), std::to_string(lastDay), MonthAndDay(month, lastDay)});
}

bool DateBarModel::IsToday(const CalendarDate& date) const {
    return doc_.ClockSource().Today() == date;
}

void DateBarModel::WriteFields() {
    // Month first, so that anything checking the day sees the new month.
    fields_.ShowMonth(month_);
    fields_.ShowDay(day_);
}

void DateBarModel::ShowCurrentDate() {
    const CalendarDate today = doc_.ClockSource().Today();
    year_ = today.year;
    month_ = today.month;
    day_ = today.day;
    WriteFields();
}

bool DateBarModel::FieldsFormADate(std::string& note) {
    Prompter& prompts = doc_.Prompts();
    if (month_ < 1 || month_ > 12) {
        prompts.ShowMessage(Tr(kNoMonthText), MessageIcon::Exclamation);
        return false;
    }
    if (day_ < 1) {
        prompts.ShowMessage(Tr(kNoDayText), MessageIcon::Exclamation);
        return false;
    }
    if (year_ < CalendarDate::kFirstYear || year_ > CalendarDate::kLastYear) {
        prompts.ShowMessage(Tr(kYearRangeText), MessageIcon::Exclamation);
        return false;
    }
    // The fields take any day up to 99 and no day is compared with its month while it is typed:
    // a day the month lacks is corrected here, not rolled into the next month.
    // The corrected day is the one the user meant: it is loaded at once, without a second Enter,
    // and a note says so without taking the keys.
    const int last = CalendarDate::DaysInMonth(year_, month_);
    if (day_ > last) {
        day_ = last;
        fields_.ShowDay(day_);
        note = CorrectionNote(month_, last);
    }
    return true;
}

bool DateBarModel::GoToDate(bool refreshCalendar) {
    std::string note;
    const bool formed = FieldsFormADate(note);
    fields_.ShowNote(note); // the note of this load, or none
    if (!formed)
        return false;
    const CalendarDate date{year_, month_, day_};
    fields_.ShowToday(IsToday(date));
    if (refreshCalendar && doc_.CalendarOpen() && calendar_ != nullptr)
        calendar_->SetDate(date);
    if (ShowDay(doc_, date))
        return true;
    fields_.ShowNote({}); // nothing is showing the corrected day
    return false;
}

void DateBarModel::ShowDate(const CalendarDate& date) {
    month_ = date.month;
    day_ = date.day;
    WriteFields();
    fields_.ShowToday(IsToday({year_, month_, day_}));
}

bool DateBarModel::OnTodaysDate() {
    ShowCurrentDate();
    return GoToDate(true);
}

void DateBarModel::StepDayForward() {
    const int length = CalendarDate::DaysInMonth(year_, month_);
    // The month's last day, or a day past it that the fields let through (31, 29 February).
    if (day_ == length || day_ == 31 || (month_ == 2 && day_ == 29)) {
        if (month_ == 12) {
            month_ = 1;
            ++year_;
        } else {
            ++month_;
        }
        day_ = 1;
    } else {
        ++day_;
    }
    WriteFields();
}

void DateBarModel::StepDayBackward() {
    if (day_ != 1) {
        --day_;
    } else {
        if (month_ == 1) {
            month_ = 12;
            --year_;
        } else {
            --month_;
        }
        day_ = CalendarDate::DaysInMonth(year_, month_);
    }
    WriteFields();
}

void DateBarModel::ClampDayToMonth() {
    day_ = std::min(day_, CalendarDate::DaysInMonth(year_, month_));
}

void DateBarModel::StepMonthForward() {
    // A month past December 2037 cannot be shown: the fields stay.
    if (month_ >= 12 && year_ >= CalendarDate::kLastYear)
        return;
    if (month_ >= 12) {
        month_ = 1;
        ++year_;
    } else {
        month_ = std::max(month_ + 1, 1);
    }
    ClampDayToMonth();
    WriteFields();
}

void DateBarModel::StepMonthBackward() {
    if (month_ <= 1 && year_ <= CalendarDate::kFirstYear)
        return;
    if (month_ <= 1) {
        month_ = 12;
        --year_;
    } else {
        month_ = std::min(month_ - 1, 12);
    }
    ClampDayToMonth();
    WriteFields();
}

bool DateBarModel::StepAndLoad(void (DateBarModel::*step)()) {
    std::string note; // the step's own load shows no note about the day stepped from
    if (!FieldsFormADate(note))
        return false;
    const int year = year_, month = month_, day = day_;
    (this->*step)();
    if (GoToDate(true))
        return true;
    // Back to the date before the step; nothing is reloaded.
    year_ = year;
    month_ = month;
    day_ = day;
    WriteFields();
    return false;
}

bool DateBarModel::OnNextDate() {
    return StepAndLoad(&DateBarModel::StepDayForward);
}

bool DateBarModel::OnPreviousDate() {
    return StepAndLoad(&DateBarModel::StepDayBackward);
}

bool DateBarModel::PickDate(const CalendarDate& date) {
    year_ = date.year;
    month_ = date.month;
    day_ = date.day;
    WriteFields();
    return GoToDate(false);
}

bool DateBarModel::NewOrEdit(const std::function<bool()>& editSelectedEntry) {
    if (!editSelectedEntry)
        return false;
    if (editSelectedEntry())
        return true;
    doc_.Prompts().ShowMessage(Tr(kNoChangesText), MessageIcon::None);
    return false;
}

bool DateBarModel::ShowCalendar() {
    if (calendar_ == nullptr)
        return false;
    if (!doc_.CalendarOpen()) {
        if (!calendar_->Create(doc_.CurrentDate()))
            return false;
    } else {
        calendar_->Show(true);
    }
    doc_.SetCalendarOpen(true);
    return true;
}

void DateBarModel::ToggleCalendar() {
    if (calendar_ == nullptr)
        return;
    if (doc_.CalendarOpen() && calendar_->IsVisible())
        calendar_->Hide();
    else if (doc_.CalendarOpen())
        calendar_->Show(true);
    else
        ShowCalendar();
}

bool DateBarModel::CalendarShown() const {
    return calendar_ != nullptr && doc_.CalendarOpen() && calendar_->IsVisible();
}

void DateBarModel::CalendarClosed() {
    doc_.SetCalendarOpen(false);
}

} // namespace qv
