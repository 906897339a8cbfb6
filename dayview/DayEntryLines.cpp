#include "dayview/DayEntryLines.h"

#include "dayview/DayEntries.h"
#include "dayview/DayTextComposer.h"
#include "store/Day.h"
#include "store/RecordLine.h"
#include "store/TextEncoding.h"

namespace qv {

namespace {

template <typename Lines>
void AppendList(const Lines& lines, EntryKind kind, const CalendarDate& day,
                const std::string& date, std::string& out) {
    bool anyEntry = false;
    for (const std::string_view line : lines) {
        // A continuation line at the head of a list has no first line to join: listed alone.
        if (record::IsContinuation(line) && anyEntry) {
            out += '\t';
            text::AppendDecoded(out, record::Text(line));
            out += '\n';
            continue;
        }
        anyEntry = true;
        out += date;
        out += '\t';
        out += KindName(kind);
        out += '\t';
        text::AppendDecoded(out, record::Text(line));
        if (kind == EntryKind::Birthday && HasBirthYear(line)) {
            out += " (turns ";
            out += std::to_string(BirthdayAge(line, day.year));
            out += ')';
        }
        out += '\n';
    }
}

} // namespace

void AppendDayEntryLines(const Day& day, std::string& out) {
    const std::string date = day.date.Iso();
    AppendList(day.onlyOn, EntryKind::SpecialEvent, day.date, date, out);
    AppendList(day.birthdays, EntryKind::Birthday, day.date, date, out);
    AppendList(day.events, EntryKind::SpecialEvent, day.date, date, out);
    AppendList(day.reminders, EntryKind::Reminder, day.date, date, out);
}

void AppendEntryLines(std::span<const std::string_view> lines, EntryKind kind,
                      const CalendarDate& date, std::string& out) {
    AppendList(lines, kind, date, date.Iso(), out);
}

} // namespace qv
