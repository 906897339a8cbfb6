#pragma once

#include "store/CalendarDate.h"
#include "store/EntryKind.h"

#include <span>
#include <string>
#include <string_view>

namespace qv {

struct Day;

// Appends the day's entries to `out` in the list form of the coming days, one line per entry:
// the date as YYYY-MM-DD, a tab, the kind word, a tab, the text, " (turns N)" for a birthday
// with a year; each further line of the entry follows on a line of its own after a tab. The
// entries come in ListDayEntries' order and the texts are UTF-8, a tab in them written "\t" and a
// backslash "\\", so that every line has exactly its fields. Written straight from the
// day's lines, since a range of days can list hundreds of thousands of entries.
void AppendDayEntryLines(const Day& day, std::string& out);

// Appends a text as a field of that list form: a tab as "\t", a backslash as "\\".
void AppendListField(std::string& out, std::string_view text);

// A stored line with its text already decoded to UTF-8 (text::AppendDecoded), for a reader that
// lists the same line on many days and so decodes it only once.
struct DecodedLine {
    std::string_view text;     // the line's text (column 10 on), as UTF-8
    bool continuation = false; // the line continues the entry of the line before it
};

// Appends a day's reminders the same way, for a reader that keeps them apart from the day
// (AppendDayEntryLines with the reminders in the day gives the same text).
void AppendReminderLines(std::span<const DecodedLine> lines, const CalendarDate& date,
                         std::string& out);

} // namespace qv
