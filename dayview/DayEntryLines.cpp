#include "dayview/DayEntryLines.h"

#include "dayview/DayEntries.h"
#include "dayview/DayTextComposer.h"
#include "store/Day.h"
#include "store/RecordLine.h"
#include "store/TextEncoding.h"

namespace qv {

namespace {

void AppendList(const CLineList& lines, EntryKind kind, const Day& day, const std::string& date,
                std::string& out) {
    bool anyEntry = false;
    for (const std::string& line : lines) {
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
        out += KindWord(kind);
        out += '\t';
        text::AppendDecoded(out, record::Text(line));
        if (kind == EntryKind::Birthday && HasBirthYear(line)) {
            out += " (turns ";
            out += std::to_string(BirthdayAge(line, day.date.year));
            out += ')';
        }
        out += '\n';
    }
}

} // namespace

void AppendDayEntryLines(const Day& day, std::string& out) {
    const std::string date = day.date.Iso();
    AppendList(day.onlyOn, EntryKind::SpecialEvent, day, date, out);
    AppendList(day.birthdays, EntryKind::Birthday, day, date, out);
    AppendList(day.events, EntryKind::SpecialEvent, day, date, out);
    AppendList(day.reminders, EntryKind::Reminder, day, date, out);
}

} // namespace qv
