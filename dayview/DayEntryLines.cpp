#include "dayview/DayEntryLines.h"

#include "dayview/DayEntries.h"
#include "dayview/DayTextComposer.h"
#include "store/Day.h"
#include "store/RecordLine.h"
#include "text/TextEncoding.h"

#include <type_traits>

namespace qv {

namespace {

// What AppendList reads of a line: a stored line is decoded as it is listed, a DecodedLine was
// decoded before.
bool ContinuesEntry(std::string_view line) {
    return record::IsContinuation(line);
}
bool ContinuesEntry(const DecodedLine& line) {
    return line.continuation;
}
void AppendTextOf(std::string& out, std::string_view line) {
    // One buffer for every line: a range of days lists a great many.
    thread_local std::string decoded;
    decoded.clear();
    text::AppendDecoded(decoded, record::Text(line));
    AppendListField(out, decoded);
}
void AppendTextOf(std::string& out, const DecodedLine& line) {
    AppendListField(out, line.text);
}

template <typename Lines>
void AppendList(const Lines& lines, EntryKind kind, const CalendarDate& day,
                const std::string& date, std::string& out) {
    bool anyEntry = false;
    const std::string_view kindWord = KindName(kind);
    for (const auto& line : lines) {
        // A continuation line at the head of a list has no first line to join: listed alone.
        if (ContinuesEntry(line) && anyEntry) {
            out += '\t';
            AppendTextOf(out, line);
            out += '\n';
            continue;
        }
        anyEntry = true;
        out += date;
        out += '\t';
        out += kindWord;
        out += '\t';
        AppendTextOf(out, line);
        if constexpr (std::is_convertible_v<decltype(line), std::string_view>) {
            if (kind == EntryKind::Birthday && HasBirthYear(line)) {
                out += " (turns ";
                out += std::to_string(BirthdayAge(line, day.year));
                out += ')';
            }
        }
        out += '\n';
    }
}

} // namespace

void AppendListField(std::string& out, std::string_view text) {
    // One pass over the bytes: a find_first_of would look each byte up in the set by a library
    // call of its own.
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\t' && text[at] != '\\')
            continue;
        out.append(text.substr(start, at - start));
        out += text[at] == '\t' ? "\\t" : "\\\\";
        start = at + 1;
    }
    out.append(text.substr(start));
}

void AppendDayEntryLines(const Day& day, std::string& out) {
    const std::string date = day.date.Iso();
    AppendList(day.onlyOn, EntryKind::SpecialEvent, day.date, date, out);
    AppendList(day.birthdays, EntryKind::Birthday, day.date, date, out);
    AppendList(day.events, EntryKind::SpecialEvent, day.date, date, out);
    AppendList(day.reminders, EntryKind::Reminder, day.date, date, out);
}

void AppendReminderLines(std::span<const DecodedLine> lines, const CalendarDate& date,
                         std::string& out) {
    AppendList(lines, EntryKind::Reminder, date, date.Iso(), out);
}

} // namespace qv
