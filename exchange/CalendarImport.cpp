#include "exchange/CalendarImport.h"

#include "exchange/EntrySchedule.h"
#include "exchange/IcalLibrary.h"
#include "exchange/ImportFile.h"
#include "store/CalendarDate.h"
#include "store/RecordLine.h"
#include "text/TextEncoding.h"
#include "text/Translation.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace qv {

namespace {

// A calendar file larger than this is refused rather than read into memory.
constexpr std::size_t kLargestCalendar = std::size_t{256} * 1024 * 1024;
// Occurrences looked at per event, counted from its start: a daily event from the 18th century
// on stays below it; a rule that repeats faster than daily reaches it and is not checked.
constexpr int kMostOccurrences = 100000;

// --- Days ------------------------------------------------------------------------------------

// Days since 1 January 1970 of a civil date (proleptic Gregorian).
long DayNumber(int year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    const long dayOfYear = (153L * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CalendarDate DateOfNumber(long number) {
    number += 719468;
    const long era = (number >= 0 ? number : number - 146096) / 146097;
    const long dayOfEra = number - era * 146097;
    const long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long shifted = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    const int month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

const long kFirstDay = DayNumber(CalendarDate::kFirstYear, 1, 1);
const long kLastDay = DayNumber(CalendarDate::kLastYear, 12, 31);
// The weekdays and leap years repeat every 28 years within the supported years: days that agree
// over 28 years from a start agree on every later day as well.
constexpr long kCycleDays = 28L * 365 + 7;

// The days an event falls on, from its first day in the supported years up to 2037.
struct DaySet {
    int startYear = 0; // the year of the event's first occurrence, 1970 or not
    long first = 0;    // the first day compared: the event's start, 1 January 1970 at the earliest
    long last = 0;
    std::vector<bool> days; // index: day number - first

    bool Has(long day) const { return day >= first && day <= last && days[day - first]; }
    void Add(long day) {
        if (day >= first && day <= last)
            days[day - first] = true;
    }
};

// --- Events ------------------------------------------------------------------------------------

std::string Lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// One line of storable text: control characters (which a data file line cannot hold) become
// blanks; a tab stays.
std::string StorableLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7F)
            c = ' ';
    }
    return line;
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// The further lines of an entry from an event's description: one per line, an empty line in
// the middle kept as a blank (an empty stored line would end the entry), empty ones at the end
// left out.
std::vector<std::string> DescriptionLines(std::string_view description) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin <= description.size()) {
        std::size_t end = description.find('\n', begin);
        if (end == std::string_view::npos)
            end = description.size();
        std::string_view line = description.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line.empty() ? std::string(" ") : StorableLine(line));
        begin = end + 1;
    }
    while (!lines.empty() && IsBlank(lines.back()))
        lines.pop_back();
    return lines;
}

// What is read from one VEVENT.
struct EventPart {
    std::string uid;
    std::string summary;
    std::string description;
    std::set<std::string> categories; // lower case
    std::optional<icaltimetype> start;
    long length = 1;     // days each occurrence lasts
    std::string problem; // why it cannot be taken, whatever its days
    int rules = 0;
    icalrecurrencetype rule{};
    bool weekly = false;
};

// One event as it will be judged: a calendar this program wrote splits some entries into parts
// that share a UID before "-partN".
struct Event {
    std::vector<EventPart> parts;
};

std::string PropertyText(const IcalLibrary& ical, icalproperty* property) {
    const char* text = ical.valueText(property);
    return text != nullptr ? text : "";
}

// What the properties of a VEVENT say besides the part's own fields.
struct PartFacts {
    bool changedOccurrence = false; // it replaces one occurrence of another event
    bool exceptions = false;        // days added to or left out of its rule
    std::optional<icaltimetype> end;
    std::optional<long> durationDays;
};

void ReadProperty(const IcalLibrary& ical, icalproperty* property, EventPart& part,
                  PartFacts& facts) {
    const char* nameText = ical.propertyName(property);
    const std::string name = nameText != nullptr ? nameText : "";
    const auto text = [](const char* value) { return std::string(value != nullptr ? value : ""); };
    if (name == "UID") {
        part.uid = text(ical.uid(property));
    } else if (name == "SUMMARY") {
        part.summary = text(ical.summary(property));
    } else if (name == "DESCRIPTION") {
        part.description = text(ical.description(property));
    } else if (name == "CATEGORIES") {
        // Each value separately, whether the file lists them in one line or several.
        const std::string all = text(ical.categories(property));
        std::size_t begin = 0;
        while (begin <= all.size()) {
            std::size_t comma = all.find(',', begin);
            if (comma == std::string::npos)
                comma = all.size();
            part.categories.insert(Lowered(all.substr(begin, comma - begin)));
            begin = comma + 1;
        }
    } else if (name == "DTSTART") {
        part.start = ical.dtstart(property);
    } else if (name == "DTEND") {
        facts.end = ical.dtend(property);
    } else if (name == "DURATION") {
        const int seconds = ical.durationSeconds(ical.duration(property));
        if (seconds > 0 && seconds % 86400 == 0)
            facts.durationDays = seconds / 86400;
        else
            part.problem = Tr("it lasts part of a day");
    } else if (name == "RRULE") {
        ++part.rules;
        part.rule = ical.rrule(property);
    } else if (name == "RDATE" || name == "EXDATE" || name == "EXRULE") {
        facts.exceptions = true;
    } else if (name == "RECURRENCE-ID") {
        facts.changedOccurrence = true;
    }
}

EventPart ReadPart(const IcalLibrary& ical, icalcomponent* event) {
    EventPart part;
    PartFacts facts;
    for (icalproperty* property = ical.firstProperty(event, ICAL_ANY_PROPERTY); property != nullptr;
         property = ical.nextProperty(event, ICAL_ANY_PROPERTY))
        ReadProperty(ical, property, part, facts);
    const std::optional<icaltimetype>& end = facts.end;
    if (!part.problem.empty())
        return part;
    if (!part.start || part.start->year == 0) {
        part.problem = Tr("it has no start date");
    } else if (!part.start->is_date) {
        part.problem = Tr("it has a time of day");
    } else if (end && !end->is_date) {
        part.problem = Tr("it ends at a time of day");
    } else if (facts.changedOccurrence) {
        part.problem = Tr("it changes one occurrence of another event");
    } else if (part.rules == 0) {
        part.problem = Tr("it happens once");
    } else if (part.rules > 1) {
        part.problem = Tr("it has several repeat rules");
    } else if (facts.exceptions) {
        part.problem = Tr("its repetition has added or left-out days");
    }
    if (!part.problem.empty())
        return part;
    part.weekly = part.rule.freq == ICAL_WEEKLY_RECURRENCE;
    if (end && end->year != 0) {
        part.length = DayNumber(end->year, end->month, end->day) -
                      DayNumber(part.start->year, part.start->month, part.start->day);
        if (part.length < 1)
            part.problem = Tr("it ends before it begins");
    } else if (facts.durationDays) {
        part.length = *facts.durationDays;
    }
    if (part.length > 366)
        part.problem = Tr("each time lasts more than a year");
    return part;
}

// The days the event falls on, from its first day (1 January 1970 at the earliest) for 28
// years, up to 2037; nothing when a part's rule repeats faster than the check can follow.
std::optional<DaySet> EventDays(const IcalLibrary& ical, const Event& event) {
    long start = kLastDay + 1;
    for (const EventPart& part : event.parts)
        start = std::min(start, DayNumber(part.start->year, part.start->month, part.start->day));
    DaySet set;
    set.startYear = DateOfNumber(start).year;
    set.first = std::max(start, kFirstDay);
    set.last = std::min(set.first + kCycleDays - 1, kLastDay);
    if (set.first > set.last)
        return set; // begins after 2037: no day to show it on
    set.days.assign(static_cast<std::size_t>(set.last - set.first + 1), false);
    for (const EventPart& part : event.parts) {
        icalrecur_iterator* iterator = ical.newIterator(part.rule, *part.start);
        if (iterator == nullptr)
            return std::nullopt;
        int count = 0;
        bool complete = false; // every occurrence up to the last day compared was seen
        for (;;) {
            const icaltimetype next = ical.nextOccurrence(iterator);
            const long day =
                next.year == 0 ? set.last + 1 : DayNumber(next.year, next.month, next.day);
            if (day > set.last) {
                complete = true;
                break;
            }
            if (++count > kMostOccurrences)
                break;
            for (long i = 0; i < part.length; ++i)
                set.Add(day + i);
        }
        ical.freeIterator(iterator);
        if (!complete)
            return std::nullopt;
    }
    return set;
}

// Whether `entry` shows on exactly the days of `set`.
bool ShowsExactly(const NewEntry& entry, const DaySet& set) {
    StoredEntry stored;
    stored.kind = entry.kind;
    stored.fileMonth = entry.month;
    stored.firstLine = entry.lines.front();
    const EntrySchedule schedule = EntrySchedule::Of(stored);
    for (long day = set.first; day <= set.last; ++day)
        if (schedule.ShowsOn(DateOfNumber(day)) != set.Has(day))
            return false;
    return true;
}

const char* const kWeekdayPlurals[] = {"",           "Sundays",   "Mondays", "Tuesdays",
                                       "Wednesdays", "Thursdays", "Fridays", "Saturdays"};

std::string MonthDay(int month, int day) {
    return TwoDigits(month) + "/" + TwoDigits(day);
}

std::string OnWeekday(int weekday) {
    return weekday == 0 ? "" : std::string(" on ") + kWeekdayPlurals[weekday];
}

// The shapes of the event's days that an entry could have.
struct DayShape {
    std::set<std::pair<int, int>> monthDays; // (month, day) of every day
    std::set<int> weekdays;
    std::uint32_t monthsSeen = 0;  // bits 1..12
    std::uint32_t daysOfMonth = 0; // bits 1..31
};

DayShape ShapeOf(const DaySet& set) {
    DayShape shape;
    for (long day = set.first; day <= set.last; ++day) {
        if (!set.Has(day))
            continue;
        const CalendarDate date = DateOfNumber(day);
        shape.monthDays.insert({date.month, date.day});
        shape.weekdays.insert(date.Weekday());
        shape.monthsSeen |= std::uint32_t{1} << date.month;
        shape.daysOfMonth |= std::uint32_t{1} << date.day;
    }
    return shape;
}

// The first and last day of the one run of days in a year (29 February included) that the
// month days form, going round the year's end; nothing when they form several runs or the
// whole year.
std::optional<std::pair<std::pair<int, int>, std::pair<int, int>>>
YearRun(const std::set<std::pair<int, int>>& monthDays) {
    std::vector<std::pair<int, int>> year;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= EntrySchedule::LongestMonth(month); ++day)
            year.push_back({month, day});
    const std::size_t size = year.size();
    std::optional<std::size_t> start;
    for (std::size_t i = 0; i < size; ++i) {
        if (monthDays.count(year[i]) != 0 && monthDays.count(year[(i + size - 1) % size]) == 0) {
            if (start)
                return std::nullopt;
            start = i;
        }
    }
    if (!start)
        return std::nullopt;
    std::size_t last = *start;
    while (monthDays.count(year[(last + 1) % size]) != 0)
        last = (last + 1) % size;
    return std::make_pair(year[*start], year[last]);
}

// The first and last day of the one run of days of a month (going round the month's end) that
// `days` (bits 1..31) form.
std::optional<std::pair<int, int>> MonthRun(std::uint32_t days) {
    if (days == 0xFFFFFFFEu)
        return std::make_pair(1, 31);
    auto has = [&](int day) { return (days >> day & 1) != 0; };
    std::optional<int> start;
    for (int day = 1; day <= 31; ++day) {
        if (has(day) && !has(day == 1 ? 31 : day - 1)) {
            if (start)
                return std::nullopt;
            start = day;
        }
    }
    if (!start)
        return std::nullopt;
    int last = *start;
    while (has(last == 31 ? 1 : last + 1) && (last == 31 ? 1 : last + 1) != *start)
        last = last == 31 ? 1 : last + 1;
    return std::make_pair(*start, last);
}

// How the event's title and category name the entry, and the years a calendar written by this
// program keeps in its titles.
struct Naming {
    bool birthday = false;
    bool reminder = false;
    bool own = false; // written by this program
    std::string title;
    std::optional<int> year; // a year the title gives (own calendars only)
};

bool TakeSuffixYear(std::string& title, int& year) {
    // "Name (born 1950)"
    constexpr std::string_view kOpen = " (born ";
    if (title.size() < kOpen.size() + 5 || title.back() != ')')
        return false;
    const std::size_t at = title.size() - kOpen.size() - 5;
    if (title.compare(at, kOpen.size(), kOpen) != 0)
        return false;
    const std::string digits = title.substr(at + kOpen.size(), 4);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    year = std::stoi(digits);
    title.erase(at);
    return true;
}

bool TakePrefixYear(std::string& title, int& year) {
    // "On this day in 1990: text"
    constexpr std::string_view kPrefix = "On this day in ";
    if (title.size() < kPrefix.size() + 6 || title.compare(0, kPrefix.size(), kPrefix) != 0 ||
        title.compare(kPrefix.size() + 4, 2, ": ") != 0)
        return false;
    const std::string digits = title.substr(kPrefix.size(), 4);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    year = std::stoi(digits);
    title.erase(0, kPrefix.size() + 6);
    return true;
}

// Collects the entries an event could be, the most likely first.
class ChoiceList {
public:
    ChoiceList(const Naming& naming, const std::vector<std::string>& further) : naming_(naming) {
        lines_.push_back(naming.title);
        lines_.insert(lines_.end(), further.begin(), further.end());
    }

    // A reminder from month/day, until the `until` month/day when given; month 0 for every
    // month, from `day` to the until day.
    void AddReminder(int month, int day, std::optional<std::pair<int, int>> until, int weekday) {
        const std::string fields =
            TwoDigits(month) + TwoDigits(day) +
            (until ? TwoDigits(until->first) + TwoDigits(until->second) : std::string("    "));
        const std::string when =
            month == 0 ? "days " + std::to_string(day) + " to " + std::to_string(until->second) +
                             " of every month"
                       : MonthDay(month, day) +
                             (until ? " to " + MonthDay(until->first, until->second) : "");
        Add("reminder", when + OnWeekday(weekday),
            MakeNewEntry(EntryKind::Reminder, fields, Marker(weekday), lines_));
    }

    // What an event on one day of the year becomes, by its naming.
    void AddYearlyDay(int month, int day, int weekday, int firstYear) {
        const std::string date = TwoDigits(month) + TwoDigits(day);
        if (naming_.reminder) {
            AddReminder(month, day, std::nullopt, weekday);
        } else if (weekday != 0) {
            Add("event", MonthDay(month, day) + OnWeekday(weekday),
                MakeNewEntry(EntryKind::SpecialEvent, date + "    ", Marker(weekday), lines_, month,
                             day, 0));
        } else if (naming_.birthday) {
            const int year = naming_.own ? naming_.year.value_or(0) : firstYear;
            Add("birthday", MonthDay(month, day) + (year != 0 ? "/" + FourDigits(year) : ""),
                MakeNewEntry(EntryKind::Birthday, date + FourDigits(year), ' ', lines_, month, day,
                             year));
        } else if (naming_.own && !naming_.year) {
            // This program's own event without a year: shown every year, above the day.
            Add("event", MonthDay(month, day),
                MakeNewEntry(EntryKind::SpecialEvent, date + "    ", '0', lines_, month, day, 0));
        } else {
            const int year = naming_.year.value_or(firstYear);
            Add("event", MonthDay(month, day) + "/" + FourDigits(year),
                MakeNewEntry(EntryKind::SpecialEvent, date + FourDigits(year), ' ', lines_, month,
                             day, year));
        }
    }

    std::vector<CalendarCandidate> Take() { return std::move(choices_); }

private:
    static char Marker(int weekday) {
        return weekday == 0 ? ' ' : static_cast<char>('0' + weekday);
    }

    void Add(const char* kind, std::string when, NewEntry entry) {
        CalendarCandidate choice;
        choice.kindText = kind;
        choice.whenText = std::move(when);
        choice.entry = std::move(entry);
        choices_.push_back(std::move(choice));
    }

    const Naming& naming_;
    std::vector<std::string> lines_;
    std::vector<CalendarCandidate> choices_;
};

// The entries the event could be, the most likely first.
std::vector<CalendarCandidate> Choices(const Naming& naming, const DaySet& set,
                                       const std::vector<std::string>& further) {
    const DayShape shape = ShapeOf(set);
    if (shape.monthDays.empty())
        return {};
    // Every weekday first: a weekday rule only where the days demand it.
    std::vector<int> weekdays{0};
    if (shape.weekdays.size() == 1)
        weekdays.push_back(*shape.weekdays.begin());

    ChoiceList choices(naming, further);
    if (shape.monthDays.size() == 1) {
        const auto [month, day] = *shape.monthDays.begin();
        for (const int weekday : weekdays)
            choices.AddYearlyDay(month, day, weekday, std::clamp(set.startYear, 0, 9999));
        return choices.Take();
    }
    if (const auto run = MonthRun(shape.daysOfMonth); run && shape.monthsSeen == 0x1FFE)
        for (const int weekday : weekdays)
            choices.AddReminder(0, run->first, std::make_pair(0, run->second), weekday);
    if (const auto run = YearRun(shape.monthDays))
        for (const int weekday : weekdays)
            choices.AddReminder(run->first.first, run->first.second, run->second, weekday);
    return choices.Take();
}

std::string Reason(const Event& event) {
    for (const EventPart& part : event.parts)
        if (part.weekly)
            return Tr("the almanac cannot repeat its weekly rule exactly");
    return Tr("the almanac cannot repeat it on exactly its days");
}

// What makes two entries the same: kind, month file, month and day, and the first line's text.
std::string EntryKey(EntryKind kind, int fileMonth, std::string_view firstLine) {
    std::string key{KindLetter(kind)};
    key += TwoDigits(fileMonth);
    key += firstLine.substr(1, 4);
    key += text::Decode(record::Text(firstLine));
    return key;
}

// What a calendar's own properties say about its events.
struct CalendarTraits {
    bool own = false;              // written by this program
    bool birthdayCalendar = false; // its name says it holds birthdays
};

CalendarTraits TraitsOf(const IcalLibrary& ical, icalcomponent* calendar) {
    CalendarTraits traits;
    for (icalproperty* property = ical.firstProperty(calendar, ICAL_ANY_PROPERTY);
         property != nullptr; property = ical.nextProperty(calendar, ICAL_ANY_PROPERTY)) {
        const char* nameText = ical.propertyName(property);
        const std::string name = nameText != nullptr ? nameText : "";
        if (name == "PRODID")
            traits.own = PropertyText(ical, property) == kCalendarProductId;
        else if (name == "X-WR-CALNAME" || name == "NAME")
            traits.birthdayCalendar =
                traits.birthdayCalendar ||
                Lowered(PropertyText(ical, property)).find("birthday") != std::string::npos;
    }
    return traits;
}

// The calendar's events in file order; the parts of one entry of this program's own calendars
// joined.
std::vector<Event> EventsOf(const IcalLibrary& ical, icalcomponent* calendar, bool own) {
    std::vector<Event> events;
    std::map<std::string, std::size_t> ownEntries; // UID without its part, to its event
    for (icalcomponent* component = ical.firstComponent(calendar, ICAL_VEVENT_COMPONENT);
         component != nullptr; component = ical.nextComponent(calendar, ICAL_VEVENT_COMPONENT)) {
        EventPart part = ReadPart(ical, component);
        if (own && part.problem.empty() && part.uid.ends_with(kCalendarUidDomain)) {
            std::string key = part.uid.substr(0, part.uid.size() - std::strlen(kCalendarUidDomain));
            if (const auto dash = key.rfind("-part"); dash != std::string::npos)
                key.erase(dash);
            const auto [at, isNew] = ownEntries.emplace(key, events.size());
            if (!isNew) {
                events[at->second].parts.push_back(std::move(part));
                continue;
            }
        }
        events.push_back(Event{{std::move(part)}});
    }
    return events;
}

Naming NamingOf(const EventPart& head, const CalendarTraits& traits, const std::string& title) {
    Naming naming;
    naming.own = traits.own;
    naming.title = title;
    naming.birthday = traits.birthdayCalendar || head.categories.count("birthday") != 0 ||
                      head.categories.count("birthdays") != 0;
    naming.reminder = !naming.birthday && head.categories.count("reminder") != 0;
    // This program writes a birth year after the name and an event's year before its text.
    int year = 0;
    const bool titleYear =
        traits.own && (naming.birthday ? TakeSuffixYear(naming.title, year)
                                       : !naming.reminder && TakePrefixYear(naming.title, year));
    if (titleYear)
        naming.year = year;
    return naming;
}

// What the event becomes: the first entry that shows on exactly its days, new or present in
// `known` (which learns it), or Skipped with the reason.
CalendarCandidate Judge(const IcalLibrary& ical, const Event& event, const CalendarTraits& traits,
                        std::set<std::string>& known) {
    const EventPart& head = event.parts.front();
    CalendarCandidate candidate;
    candidate.title = StorableLine(head.summary);
    for (const EventPart& part : event.parts)
        if (candidate.reason.empty() && !part.problem.empty())
            candidate.reason = part.problem;
    if (candidate.reason.empty() && IsBlank(candidate.title))
        candidate.reason = Tr("it has no title");
    if (!candidate.reason.empty())
        return candidate;
    const std::optional<DaySet> days = EventDays(ical, event);
    if (!days) {
        candidate.reason = Tr("it repeats too often to be checked");
        return candidate;
    }
    if (std::find(days->days.begin(), days->days.end(), true) == days->days.end()) {
        candidate.reason = Tr("it falls on no day from 1970 to 2037");
        return candidate;
    }
    const Naming naming = NamingOf(head, traits, candidate.title);
    for (CalendarCandidate& choice : Choices(naming, *days, DescriptionLines(head.description))) {
        if (!ShowsExactly(choice.entry, *days))
            continue;
        choice.title = candidate.title;
        const bool isNew =
            known
                .insert(EntryKey(choice.entry.kind, choice.entry.month, choice.entry.lines.front()))
                .second;
        choice.state = isNew ? CalendarCandidate::State::New : CalendarCandidate::State::Present;
        return std::move(choice);
    }
    candidate.reason = Reason(event);
    return candidate;
}

} // namespace

CalendarImportPlan PlanCalendarImport(const std::string& calendarText,
                                      const std::vector<StoredEntry>& almanac) {
    CalendarImportPlan plan;
    const IcalLibrary& ical = Ical();
    if (!ical.error.empty()) {
        plan.error = ical.error;
        return plan;
    }
    if (calendarText.find('\0') != std::string::npos ||
        calendarText.find("BEGIN:VCALENDAR") == std::string::npos) {
        plan.error = Tr("it is not an iCalendar file (no BEGIN:VCALENDAR)");
        return plan;
    }
    IcalComponent root(ical.parse(calendarText.c_str()));
    if (!root) {
        plan.error = Tr("it is not an iCalendar file");
        return plan;
    }
    std::vector<icalcomponent*> calendars;
    if (ical.kindOf(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        calendars.push_back(root.get());
    } else {
        for (icalcomponent* child = ical.firstComponent(root.get(), ICAL_VCALENDAR_COMPONENT);
             child != nullptr; child = ical.nextComponent(root.get(), ICAL_VCALENDAR_COMPONENT))
            calendars.push_back(child);
    }
    if (calendars.empty()) {
        plan.error = Tr("it holds no calendar");
        return plan;
    }

    std::set<std::string> known;
    for (const StoredEntry& stored : almanac)
        known.insert(EntryKey(stored.kind, stored.fileMonth, stored.firstLine));
    for (icalcomponent* calendar : calendars) {
        const CalendarTraits traits = TraitsOf(ical, calendar);
        for (const Event& event : EventsOf(ical, calendar, traits.own))
            plan.candidates.push_back(Judge(ical, event, traits, known));
    }
    return plan;
}

CalendarImportPlan PlanCalendarImportFile(const std::string& path,
                                          const std::vector<StoredEntry>& almanac) {
    CalendarImportPlan plan;
    const ImportFileText file = ReadImportFile(path, kLargestCalendar);
    switch (file.problem) {
    case ImportFileText::Problem::None:
        break;
    case ImportFileText::Problem::Unreadable:
        plan.error = path + ": " + std::strerror(file.error);
        return plan;
    case ImportFileText::Problem::Folder:
    case ImportFileText::Problem::NotRegularFile:
        plan.error = TrFormat("{1}: not a regular file", {path});
        return plan;
    case ImportFileText::Problem::TooLarge:
        plan.error = TrFormat("{1}: too large for a calendar file", {path});
        return plan;
    }
    plan = PlanCalendarImport(file.text, almanac);
    if (!plan.Ok())
        plan.error = path + ": " + plan.error;
    return plan;
}

CalendarImportCounts CountCandidates(const std::vector<CalendarCandidate>& candidates) {
    CalendarImportCounts counts;
    for (const CalendarCandidate& candidate : candidates) {
        switch (candidate.state) {
        case CalendarCandidate::State::New:
            ++counts.added;
            break;
        case CalendarCandidate::State::Present:
            ++counts.present;
            break;
        case CalendarCandidate::State::Skipped:
            ++counts.skipped;
            break;
        }
    }
    return counts;
}

} // namespace qv
