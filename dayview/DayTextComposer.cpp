#include "dayview/DayTextComposer.h"

#include "store/Day.h"
#include "store/RecordLine.h"
#include "store/TextEncoding.h"

#include <string_view>

namespace qv {

namespace {

// The year field read the way a C conversion reads a number: leading blanks skipped, an
// optional sign, then digits up to the first other character.
long ParseLeadingNumber(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || (field[i] >= '\t' && field[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-'))
        negative = field[i++] == '-';
    long value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = value * 10 + (field[i] - '0');
    return negative ? -value : value;
}

// Stored bytes that reach the reader as characters: a line's text, or a year field, decoded by
// the per-line rule (UTF-8 when well-formed, else Windows-1252), so the composed text is UTF-8.
struct Decoded {
    std::string_view bytes;
};

Decoded TextOf(std::string_view line) {
    return {record::Text(line)};
}

Decoded YearOf(std::string_view line) {
    return {record::YearField(line)};
}

class Composer {
public:
    Composer(const Day& day, LineBreaks breaks)
        : day_(day), breaks_(breaks), nl_(breaks == LineBreaks::Display ? "\r\n" : "\n") {}

    std::string Compose() {
        if (day_.HasEntries())
            Add(day_.title, nl_);
        else if (breaks_ == LineBreaks::Display)
            text_ += kNoEntriesText;

        ForEachLine(day_.onlyOn, [&](std::string_view line) {
            if (record::IsContinuation(line))
                Add("\t", TextOf(line), nl_);
            else
                Add(nl_, "\t", TextOf(line), nl_);
        });

        if (!day_.birthdays.IsEmpty())
            Add(nl_, nl_, "Happy Birthday To...", nl_);
        const long currentYear = day_.date.year;
        ForEachLine(day_.birthdays, [&](std::string_view line) {
            if (record::IsContinuation(line)) {
                Add(nl_, "\t\t", TextOf(line));
                return;
            }
            // A birthday stored without its year ("0000" or blanks) has no age to show.
            if (!HasBirthYear(line)) {
                Add(nl_, nl_, "	", TextOf(line));
                return;
            }
            const std::string age = std::to_string(BirthdayAge(line, currentYear));
            Add(nl_, nl_, "In ", YearOf(line), ":	[", age, "]  ", TextOf(line));
        });
        if (!day_.birthdays.IsEmpty())
            Add(nl_);

        if (!day_.events.IsEmpty())
            Add(nl_, nl_, "On This Day...", nl_);
        ForEachLine(day_.events, [&](std::string_view line) {
            const bool noYear = line.size() > 5 && line[5] == ' ';
            const bool continuation = record::IsContinuation(line);
            if (noYear && continuation)
                Add(nl_, TextOf(line));
            else if (noYear)
                Add(nl_, nl_, TextOf(line));
            else if (continuation)
                Add(nl_, "\t\t", TextOf(line));
            else
                Add(nl_, nl_, "In ", YearOf(line), ":\t", TextOf(line));
        });
        Add(nl_);

        if (!day_.reminders.IsEmpty())
            Add(nl_, nl_, "And Remember...", nl_, nl_);
        ForEachLine(day_.reminders, [&](std::string_view line) {
            if (record::IsContinuation(line))
                Add(TextOf(line), nl_);
            else
                Add(nl_, TextOf(line), nl_);
        });
        Add(nl_);
        return std::move(text_);
    }

private:
    void Append(std::string_view part) { text_.append(part); }
    void Append(Decoded part) { text::AppendDecoded(text_, part.bytes); }

    template <typename... Parts> void Add(const Parts&... parts) { (Append(parts), ...); }

    template <typename Visit> static void ForEachLine(const CLineList& list, Visit visit) {
        for (const std::string& line : list)
            visit(std::string_view(line));
    }

    const Day& day_;
    LineBreaks breaks_;
    std::string_view nl_;
    std::string text_;
};

} // namespace

long BirthdayAge(std::string_view birthdayLine, long year) {
    return year - ParseLeadingNumber(record::YearField(birthdayLine));
}

bool HasBirthYear(std::string_view birthdayLine) {
    // Any other year field, however odd, is shown as stored with the age it gives.
    const std::string_view year = record::YearField(birthdayLine);
    return year != "0000" && year != "    ";
}

std::string ComposeDayText(const Day& day, LineBreaks breaks) {
    return Composer(day, breaks).Compose();
}

} // namespace qv
