#include "exchange/EntrySchedule.h"

#include "store/DayLoader.h"
#include "store/RecordLine.h"

#include <string>

namespace qv {

namespace {

// The day view's reminder rule with the weekday left out: whether the reminder `line` is due
// on day `day` of `month`. A leap year is asked, so that 29 February is included when the rule
// names it; the schedule leaves it out of other years by itself.
bool ReminderDue(std::string_view line, int month, int day) {
    std::string withoutWeekday(line);
    withoutWeekday[record::kMarkerColumn] = ' ';
    constexpr int kLeapYear = 1996;
    return ReminderApplies(withoutWeekday, CalendarDate{kLeapYear, month, day});
}

// The weekday a first line's marker limits the entry to: 0 for none, -1 when the marker
// means the entry never shows.
int WeekdayOfMarker(char marker, bool zeroMeansEveryDay) {
    if (marker == ' ' || (marker == '0' && zeroMeansEveryDay))
        return 0;
    if (marker >= '1' && marker <= '7')
        return marker - '0';
    return -1;
}

} // namespace

int EntrySchedule::LongestMonth(int month) {
    return month == 2 ? 29 : CalendarDate::DaysInMonth(2001, month);
}

void EntrySchedule::Include(int month, int day) {
    days_[month] |= std::uint32_t{1} << day;
}

EntrySchedule EntrySchedule::Of(const StoredEntry& entry) {
    EntrySchedule schedule;
    const std::string_view line = entry.firstLine;
    if (line.size() <= record::kHeadLength)
        return schedule;
    const char marker = record::Marker(line);

    if (entry.kind == EntryKind::Reminder) {
        const int weekday = WeekdayOfMarker(marker, false);
        if (weekday < 0)
            return schedule;
        schedule.weekday_ = weekday;
        if (record::Month(line) == 0 && record::UntilMonth(line) == 0) {
            // Any month: the rule does not look at the month, so January stands for all.
            for (int day = 1; day <= 31; ++day)
                if (ReminderDue(line, 1, day))
                    schedule.Include(0, day);
            schedule.repeat_ = Repeat::Monthly;
        } else {
            for (int month = 1; month <= 12; ++month)
                for (int day = 1; day <= LongestMonth(month); ++day)
                    if (ReminderDue(line, month, day))
                        schedule.Include(month, day);
            schedule.repeat_ = Repeat::Yearly;
        }
    } else {
        // The view matches a birthday or event by the two characters of its day field against
        // the day of the date, in the file of the date's month.
        const int weekday = entry.kind == EntryKind::Birthday ? 0 : WeekdayOfMarker(marker, true);
        const char tens = line[3];
        const char ones = line[4];
        if (weekday < 0 || tens < '0' || tens > '9' || ones < '0' || ones > '9')
            return schedule;
        const int month = entry.fileMonth;
        const int day = (tens - '0') * 10 + (ones - '0');
        if (month < 1 || month > 12 || day < 1 || day > LongestMonth(month))
            return schedule;
        schedule.weekday_ = weekday;
        schedule.Include(month, day);
        schedule.repeat_ = Repeat::Yearly;
    }
    bool any = false;
    for (const std::uint32_t days : schedule.days_)
        any = any || days != 0;
    if (!any)
        schedule.repeat_ = Repeat::Never;
    return schedule;
}

bool EntrySchedule::IncludesDay(int month, int day) const {
    if (day < 1 || day > 31 || month < 1 || month > 12)
        return false;
    switch (repeat_) {
    case Repeat::Never:
        return false;
    case Repeat::Monthly:
        return (days_[0] >> day & 1) != 0 && day <= LongestMonth(month);
    case Repeat::Yearly:
        return (days_[month] >> day & 1) != 0;
    }
    return false;
}

bool EntrySchedule::ShowsOn(const CalendarDate& date) const {
    if (weekday_ != 0 && date.Weekday() != weekday_)
        return false;
    return IncludesDay(date.month, date.day);
}

} // namespace qv
