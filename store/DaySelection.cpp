#include "store/DaySelection.h"

#include "store/DataDirectory.h"
#include "store/DateWording.h"
#include "store/EntryKind.h"
#include "store/LineReader.h"
#include "store/RecordLine.h"
#include "text/Translation.h"

#include <algorithm>
#include <array>
#include <vector>

namespace qv {

namespace {

// The day of the month a line's date key names (columns 3 and 4, two digits), or 0.
int KeyDay(std::string_view line) {
    const char tens = line[3];
    const char ones = line[4];
    if (tens < '0' || tens > '3' || ones < '0' || ones > '9')
        return 0;
    const int day = (tens - '0') * 10 + (ones - '0');
    return day <= 31 ? day : 0;
}

// Picks one day's lines as the month file passes by.
class MonthLineSelector {
public:
    explicit MonthLineSelector(Day& day)
        : day_(day), weekday_(static_cast<char>('0' + day.date.Weekday())) {}

    // A line of this day's date. False when memory ran out.
    bool Take(std::string_view line) {
        const char kind = line[0];
        const char marker = line[record::kMarkerColumn];
        CLineList* target = nullptr;
        if (kind == KindLetter(EntryKind::Birthday)) {
            target = &day_.birthdays;
            eventLines_ = EventLines::Dropped;
        } else if (kind == KindLetter(EntryKind::SpecialEvent)) {
            if (marker == record::kContinuation) {
                if (eventLines_ == EventLines::ToEvents)
                    target = &day_.events;
                else if (eventLines_ == EventLines::ToOnlyOn)
                    target = &day_.onlyOn;
            } else if (marker == ' ') {
                target = &day_.events;
                eventLines_ = EventLines::ToEvents;
            } else if (marker == '0' || marker == weekday_) {
                target = &day_.onlyOn;
                eventLines_ = EventLines::ToOnlyOn;
            } else {
                eventLines_ = EventLines::Dropped;
            }
        } else {
            eventLines_ = EventLines::Dropped;
        }
        return target == nullptr || target->Append(line);
    }

private:
    // Where the continuation lines of the last special event's first line go.
    enum class EventLines { Dropped, ToEvents, ToOnlyOn };

    Day& day_;
    char weekday_;
    EventLines eventLines_ = EventLines::Dropped;
};

} // namespace

bool SelectMonthLines(LineReader& file, std::span<Day* const> days) {
    // The selectors of each day of the month; the same day of two years when a range of a year
    // begins and ends in this month.
    std::vector<MonthLineSelector> selectors;
    selectors.reserve(days.size());
    for (Day* day : days)
        selectors.emplace_back(*day);
    std::array<std::vector<MonthLineSelector*>, 32> byDay;
    for (std::size_t i = 0; i < days.size(); ++i)
        byDay[static_cast<std::size_t>(days[i]->date.day)].push_back(&selectors[i]);

    bool memoryOk = true;
    file.ForEachLine([&](std::string_view line) {
        if (line.empty())
            return false; // an empty line ends the data
        // A line of another date, or one too short to have a date, is skipped: the continuation
        // lines after it still go where their first line's went.
        if (line.size() <= record::kHeadLength)
            return true;
        for (MonthLineSelector* selector : byDay[static_cast<std::size_t>(KeyDay(line))]) {
            if (!selector->Take(line)) {
                memoryOk = false;
                return false;
            }
        }
        return true;
    });
    return memoryOk;
}

void SelectReminders(LineReader& file, std::span<Day* const> days) {
    std::vector<CalendarDate> dates;
    std::vector<int> weekdays;
    dates.reserve(days.size());
    weekdays.reserve(days.size());
    for (const Day* day : days) {
        dates.push_back(day->date);
        weekdays.push_back(day->date.Weekday());
    }
    ForEachDueReminder(file, dates, weekdays, [&](std::size_t i, std::string_view line) {
        return days[i]->reminders.Append(line);
    });
}

void ForEachDueReminder(LineReader& file, std::span<const CalendarDate> dates,
                        std::span<const int> weekdays, const ReminderTaker& take) {
    const char reminder = KindLetter(EntryKind::Reminder);
    // The dates that took the last first line, and so take its continuation lines.
    std::vector<std::size_t> takers;
    DueDates dueDates(dates, weekdays);
    file.ForEachLine([&](std::string_view line) {
        if (line.empty())
            return false; // an empty line ends the data
        if (line[0] != reminder || line.size() <= record::kHeadLength) {
            takers.clear();
        } else if (record::IsContinuation(line)) {
            std::erase_if(takers, [&](std::size_t i) { return !take(i, line); });
        } else {
            takers.clear();
            for (const std::size_t i : dueDates.Of(ReminderRule(line)))
                if (take(i, line))
                    takers.push_back(i);
        }
        return true;
    });
}

DueDates::DueDates(std::span<const CalendarDate> dates, std::span<const int> weekdays)
    : dates_(dates), weekdays_(weekdays), keys_(dates),
      due_(std::max<std::size_t>(dates.size(), 1), 0) {}

std::string DayTitle(const CalendarDate& date) {
    const std::string dayOfMonth = {static_cast<char>('0' + date.day / 10 % 10),
                                    static_cast<char>('0' + date.day % 10)};
    const std::string year = std::to_string(date.year);
    // Translators: the heading of a day's text: {1} the month's name, {2} the day of the month
    // in two digits, {3} the year ("Events for December 13 2026:").
    return TrFormat("Events for {1} {2} {3}:", {MonthName(date.month), dayOfMonth, year});
}

void SortDayEntries(Day& day) {
    day.birthdays.SortByYear();
    day.events.SortByYear();
}

namespace {
// The weekday rule of each marker byte: 1..7 due only on that weekday, 0 on any (a blank, and a
// continuation marker read as a rule), -1 never (a weekday rule without a weekday). A table,
// because the reminder file's markers come in no order a branch could learn.
constexpr std::array<int, 256> kWeekdayOfMarker = [] {
    std::array<int, 256> weekdays{};
    weekdays.fill(-1);
    weekdays[' '] = 0;
    weekdays[record::kContinuation] = 0;
    for (int weekday = 1; weekday <= 7; ++weekday)
        weekdays['0' + weekday] = weekday;
    return weekdays;
}();

// A month and day as one number that orders like the dates: the day fields hold two digits.
constexpr int MonthDay(int month, int day) {
    return month * 128 + day;
}
} // namespace

DateKeys::DateKeys(std::span<const CalendarDate> dates)
    : belowMonthDay_(kKeys + 1), belowDay_(kKeys + 1), count_(static_cast<int>(dates.size())) {
    for (const CalendarDate& date : dates) {
        ++belowMonthDay_[static_cast<std::size_t>(MonthDay(date.month, date.day)) + 1];
        ++belowDay_[static_cast<std::size_t>(date.day) + 1];
    }
    for (std::size_t key = 1; key <= kKeys; ++key) {
        belowMonthDay_[key] += belowMonthDay_[key - 1];
        belowDay_[key] += belowDay_[key - 1];
    }
}

int DateKeys::CountWithin(int monthWeight, int first, unsigned span) const {
    const std::vector<int>& below = monthWeight == 0 ? belowDay_ : belowMonthDay_;
    const long low = std::max(first, 0);
    const long high = std::min(static_cast<long>(first) + static_cast<long>(span), long{kKeys - 1});
    if (low > high)
        return 0;
    return below[static_cast<std::size_t>(high + 1)] - below[static_cast<std::size_t>(low)];
}

bool ReminderRule::MayApplyOnAny(const DateKeys& dates) const {
    const int within = dates.CountWithin(monthWeight_, first_, span_);
    return weekday_ >= 0 && (outside_ ? within < dates.Count() : within > 0);
}

ReminderRule::ReminderRule(std::string_view line) {
    // Every reminder file line is read, so the fields are read without per-character bounds
    // checks once the head is known to be whole.
    int sm = 0, sd = 0, um = 0, ud = 0;
    if (line.size() >= record::kKeyLength) {
        const auto two = [&](std::size_t column) {
            return record::DigitValue(line[column]) * 10 + record::DigitValue(line[column + 1]);
        };
        sm = two(1);
        sd = two(3);
        um = two(5);
        ud = two(7);
    } else {
        sm = record::Month(line);
        sd = record::Day(line);
        um = record::UntilMonth(line);
        ud = record::UntilDay(line);
    }
    weekday_ = kWeekdayOfMarker[static_cast<unsigned char>(record::Marker(line))];

    // Every rule is one interval of month-and-day numbers, tested with one formula: the date
    // equals the start, or lies between start and display-until; over the year's end either
    // side of the turn will do, which is every date outside the interval between the two.
    const bool anyMonth = (sm == 0) & (um == 0); // days of any month: the month does not count
    monthWeight_ = MonthDay(1, 0) * static_cast<int>(!anyMonth);
    const int start = MonthDay(sm, sd);
    const int until = MonthDay(um, ud);
    // Over the year's end the months differ, so the start lies well after the display-until
    // date. Without a display-until month only the start date itself is due. The choices are
    // made with masks, not branches (which the compiler makes of plain conditionals here): the
    // reminder file's rules come in no order a branch could learn, and the mispredictions cost
    // more than the whole decoding.
    outside_ = (um != 0) & (sm > um);
    const bool reachesUntil = ((um != 0) | anyMonth) & (until > start);
    const int outsideMask = -static_cast<int>(outside_);
    const int reachMask = -static_cast<int>(reachesUntil);
    const int inside = start ^ ((start ^ until) & reachMask);
    const int first = start ^ ((start ^ (until + 1)) & outsideMask);
    const int last = inside ^ ((inside ^ (start - 1)) & outsideMask);
    first_ = first;
    span_ = static_cast<unsigned>(last - first);
}

} // namespace qv
