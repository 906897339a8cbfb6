#include "exchange/RecurrencePlan.h"

#include <cstdint>
#include <map>
#include <optional>

namespace qv {

namespace {

constexpr const char* kWeekdayCodes[] = {"", "SU", "MO", "TU", "WE", "TH", "FR", "SA"};
constexpr std::uint32_t kEveryMonth = 0x1FFE; // bits 1..12

// A year with 29 February, as a list of month days: the frame in which yearly days are laid out.
struct YearDay {
    int month;
    int day;
};
std::vector<YearDay> LeapYearDays() {
    std::vector<YearDay> days;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= EntrySchedule::LongestMonth(month); ++day)
            days.push_back({month, day});
    return days;
}

std::string NumberList(std::uint32_t bits, int first, int last) {
    std::string list;
    for (int n = first; n <= last; ++n) {
        if ((bits >> n & 1) == 0)
            continue;
        if (!list.empty())
            list += ',';
        list += std::to_string(n);
    }
    return list;
}

// A group of months that share their days, with the weekday rule.
struct DayGroup {
    std::uint32_t months = 0; // bits 1..12
    std::uint32_t days = 0;   // bits 1..31
    int weekday = 0;

    bool Matches(const CalendarDate& date) const {
        return (months >> date.month & 1) != 0 && (days >> date.day & 1) != 0 &&
               (weekday == 0 || date.Weekday() == weekday);
    }
};

// The first day of the group on or after 1 January of `firstYear`, up to 2037.
std::optional<CalendarDate> FirstDay(const DayGroup& group, int firstYear) {
    for (int year = firstYear; year <= CalendarDate::kLastYear; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= CalendarDate::DaysInMonth(year, month); ++day)
                if (group.Matches({year, month, day}))
                    return CalendarDate{year, month, day};
    return std::nullopt;
}

void AddPiece(std::vector<RecurrencePiece>& pieces, const DayGroup& group, int firstYear,
              std::string rule) {
    if (group.weekday != 0)
        rule += std::string(";BYDAY=") + kWeekdayCodes[group.weekday];
    if (const std::optional<CalendarDate> start = FirstDay(group, firstYear))
        pieces.push_back({*start, 1, std::move(rule)});
}

constexpr std::uint32_t AllDaysOf(int month) {
    // Bits 1..n, where n is the longest length of the month.
    const int length = month == 2                                                ? 29
                       : (month == 4 || month == 6 || month == 9 || month == 11) ? 30
                                                                                 : 31;
    return ((std::uint32_t{1} << length) - 1) << 1;
}

std::vector<RecurrencePiece> PlanMonthly(const EntrySchedule& schedule, int firstYear) {
    DayGroup group;
    group.months = kEveryMonth;
    group.weekday = schedule.Weekday();
    for (int day = 1; day <= 31; ++day)
        if (schedule.IncludesDay(1, day))
            group.days |= std::uint32_t{1} << day;
    std::vector<RecurrencePiece> pieces;
    if (group.days == AllDaysOf(1))
        AddPiece(pieces, group, firstYear, "FREQ=DAILY");
    else
        AddPiece(pieces, group, firstYear,
                 "FREQ=MONTHLY;BYMONTHDAY=" + NumberList(group.days, 1, 31));
    return pieces;
}

// One yearly event of several days, when the schedule's days form a single run in the year
// that neither contains nor spans 29 February: then every occurrence has the same length.
std::optional<RecurrencePiece> PlanRun(const EntrySchedule& schedule, int firstYear) {
    if (schedule.Weekday() != 0)
        return std::nullopt;
    const std::vector<YearDay> year = LeapYearDays();
    const std::size_t size = year.size();
    std::vector<bool> included(size);
    int count = 0;
    for (std::size_t i = 0; i < size; ++i) {
        included[i] = schedule.IncludesDay(year[i].month, year[i].day);
        count += included[i] ? 1 : 0;
    }
    std::optional<std::size_t> runStart;
    for (std::size_t i = 0; i < size; ++i) {
        if (included[i] && !included[(i + size - 1) % size]) {
            if (runStart)
                return std::nullopt; // more than one run
            runStart = i;
        }
    }
    constexpr std::size_t kLeapDay = 31 + 28; // index of 29 February
    if (!runStart || included[kLeapDay])
        return std::nullopt; // the whole year, or 29 February takes part
    const bool overYearEnd = *runStart + static_cast<std::size_t>(count) > size;
    RecurrencePiece piece;
    piece.start = {overYearEnd ? firstYear - 1 : firstYear, year[*runStart].month,
                   year[*runStart].day};
    piece.days = count;
    piece.rule = "FREQ=YEARLY";
    return piece;
}

std::vector<RecurrencePiece> PlanYearly(const EntrySchedule& schedule, int firstYear) {
    if (std::optional<RecurrencePiece> run = PlanRun(schedule, firstYear))
        return {*run};

    // Months grouped by their days; whole months go together.
    DayGroup wholeMonths;
    wholeMonths.weekday = schedule.Weekday();
    std::map<std::uint32_t, DayGroup> partialMonths; // by days, so in a stable order
    for (int month = 1; month <= 12; ++month) {
        std::uint32_t days = 0;
        for (int day = 1; day <= EntrySchedule::LongestMonth(month); ++day)
            if (schedule.IncludesDay(month, day))
                days |= std::uint32_t{1} << day;
        if (days == 0)
            continue;
        DayGroup& group = days == AllDaysOf(month) ? wholeMonths : partialMonths[days];
        group.months |= std::uint32_t{1} << month;
        group.days = days == AllDaysOf(month) ? AllDaysOf(1) : days;
        group.weekday = schedule.Weekday();
    }

    std::vector<RecurrencePiece> pieces;
    if (wholeMonths.months == kEveryMonth)
        AddPiece(pieces, wholeMonths, firstYear, "FREQ=DAILY");
    else if (wholeMonths.months != 0)
        AddPiece(pieces, wholeMonths, firstYear,
                 "FREQ=DAILY;BYMONTH=" + NumberList(wholeMonths.months, 1, 12));
    for (const auto& [days, group] : partialMonths)
        AddPiece(pieces, group, firstYear,
                 "FREQ=YEARLY;BYMONTH=" + NumberList(group.months, 1, 12) +
                     ";BYMONTHDAY=" + NumberList(days, 1, 31));
    return pieces;
}

} // namespace

std::vector<RecurrencePiece> PlanRecurrences(const EntrySchedule& schedule, int firstYear) {
    switch (schedule.Repetition()) {
    case EntrySchedule::Repeat::Never:
        return {};
    case EntrySchedule::Repeat::Monthly:
        return PlanMonthly(schedule, firstYear);
    case EntrySchedule::Repeat::Yearly:
        return PlanYearly(schedule, firstYear);
    }
    return {};
}

} // namespace qv
