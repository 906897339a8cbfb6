#include "dayview/DayEntries.h"

#include "dayview/DayTextComposer.h"
#include "store/DateWording.h"
#include "store/Day.h"
#include "store/RecordLine.h"
#include "text/TextEncoding.h"
#include "text/Translation.h"

namespace qv {

namespace {

void AddEntries(const CLineList& lines, EntryKind kind, const CalendarDate& date,
                std::vector<DayEntry>& entries) {
    const std::size_t listStart = entries.size();
    for (const std::string_view line : lines) {
        const std::string text = text::Decode(record::Text(line));
        // A continuation line at the head of a list has no first line to join: shown alone.
        if (record::IsContinuation(line) && entries.size() > listStart) {
            entries.back().moreLines.push_back(text);
            continue;
        }
        DayEntry entry;
        entry.date = date;
        entry.kind = kind;
        entry.text = text;
        if (kind == EntryKind::Birthday && HasBirthYear(line))
            entry.age = BirthdayAge(line, date.year);
        entries.push_back(std::move(entry));
    }
}

} // namespace

std::vector<DayEntry> ListDayEntries(const Day& day) {
    std::vector<DayEntry> entries;
    AddEntries(day.onlyOn, EntryKind::SpecialEvent, day.date, entries);
    AddEntries(day.birthdays, EntryKind::Birthday, day.date, entries);
    AddEntries(day.events, EntryKind::SpecialEvent, day.date, entries);
    AddEntries(day.reminders, EntryKind::Reminder, day.date, entries);
    return entries;
}

std::string FirstLineWithAge(const DayEntry& entry) {
    std::string text = entry.text;
    if (entry.age)
        // Translators: {1} is the age a person reaches on the day.
        text += TrFormat(" (turns {1})", {std::to_string(*entry.age)});
    return text;
}

std::string WeekdayAndDate(const CalendarDate& date) {
    // Translators: an upcoming day's heading: {1} the weekday's name, {2} its day and month in
    // the user's date order ("Sunday, 12/13").
    return FormatMessage(TrIn("upcoming day", "{1}, {2}"),
                         {WeekdayName(date.Weekday()), MonthAndDay(date.month, date.day)});
}

std::string DayHeading(const CalendarDate& date, const CalendarDate& today) {
    if (date == today)
        return Tr("Today");
    if (date == CalendarDate::Normalised(today.year, today.month, today.day + 1))
        return Tr("Tomorrow");
    return WeekdayAndDate(date);
}

} // namespace qv
