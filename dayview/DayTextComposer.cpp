#include "dayview/DayTextComposer.h"

#include "store/Day.h"
#include "store/RecordLine.h"
#include "text/TextEncoding.h"
#include "text/Translation.h"

#include <functional>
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

// The parts of a day's text, in the order they follow each other: the title (when the day has
// entries), the month file's part, the reminders' heading and each reminder, the end.
class Composer {
public:
    // With a writer, the text goes out to it in pieces of about kChunk bytes as it grows.
    explicit Composer(LineBreaks breaks, std::function<void(std::string_view)> writer = {})
        : breaks_(breaks), nl_(breaks == LineBreaks::Display ? "\r\n" : "\n"),
          // Translators: {1} is the year of a birth or an event; its text follows on the line.
          inYear_(Tr("In {1}:")), writer_(std::move(writer)) {}

    void Title(const Day& day, bool hasEntries) {
        if (hasEntries)
            Add(day.title, nl_);
        else if (breaks_ == LineBreaks::Display)
            text_ += Tr(kNoEntriesText);
    }

    // The events with a weekday rule, the birthdays and the events of earlier years.
    void MonthPart(const Day& day) {
        ForEachLine(day.onlyOn, [&](std::string_view line) {
            if (record::IsContinuation(line))
                Add("\t", TextOf(line), nl_);
            else
                Add(nl_, "\t", TextOf(line), nl_);
        });

        if (!day.birthdays.IsEmpty())
            Add(nl_, nl_, Tr("Happy Birthday To..."), nl_);
        const long currentYear = day.date.year;
        ForEachLine(day.birthdays, [&](std::string_view line) {
            if (record::IsContinuation(line)) {
                Add(nl_, "\t\t", TextOf(line));
                return;
            }
            // A birthday stored without its year ("0000" or blanks) has no age to show.
            if (!HasBirthYear(line)) {
                Add(nl_, nl_, "\t", TextOf(line));
                return;
            }
            const std::string age = std::to_string(BirthdayAge(line, currentYear));
            Add(nl_, nl_);
            InYear(line);
            Add("\t[", age, "]  ", TextOf(line));
        });
        if (!day.birthdays.IsEmpty())
            Add(nl_);

        if (!day.events.IsEmpty())
            Add(nl_, nl_, Tr("On This Day..."), nl_);
        ForEachLine(day.events, [&](std::string_view line) {
            const bool noYear = line.size() > 5 && line[5] == ' ';
            const bool continuation = record::IsContinuation(line);
            if (noYear && continuation)
                Add(nl_, TextOf(line));
            else if (noYear)
                Add(nl_, nl_, TextOf(line));
            else if (continuation)
                Add(nl_, "\t\t", TextOf(line));
            else {
                Add(nl_, nl_);
                InYear(line);
                Add("\t", TextOf(line));
            }
        });
        Add(nl_);
    }

    void RemindersHeading() { Add(nl_, nl_, Tr("And Remember..."), nl_, nl_); }

    void Reminder(std::string_view line) {
        ReminderText(TextOf(line), record::IsContinuation(line));
    }

    // A reminder's text, stored (Decoded) or already decoded by the caller (std::string_view).
    template <typename Text> void ReminderText(const Text& text, bool continuation) {
        if (continuation)
            Add(text, nl_);
        else
            Add(nl_, text, nl_);
    }

    void End() { Add(nl_); }

    std::string& Text() { return text_; }

    // Hands what is held to the writer.
    void WriteOut() {
        writer_(text_);
        text_.clear();
    }

private:
    // "In 1990:", the heading of an entry of an earlier year. The message is looked up once for
    // the day: a day may hold many thousand entries.
    void InYear(std::string_view line) {
        year_.clear();
        text::AppendDecoded(year_, YearOf(line).bytes);
        AppendFormattedMessage(text_, inYear_, {year_});
    }

    void Append(std::string_view part) { text_.append(part); }
    void Append(Decoded part) { text::AppendDecoded(text_, part.bytes); }

    template <typename... Parts> void Add(const Parts&... parts) {
        (Append(parts), ...);
        if (writer_ && text_.size() >= kChunk)
            WriteOut();
    }

    template <typename Visit> static void ForEachLine(const CLineList& list, Visit visit) {
        for (const std::string_view line : list)
            visit(line);
    }

    static constexpr std::size_t kChunk = std::size_t{64} * 1024;

    LineBreaks breaks_;
    std::string_view nl_;
    std::string_view inYear_; // the translated "In {1}:"
    std::function<void(std::string_view)> writer_;
    std::string text_;
    std::string year_; // a year field decoded, kept to spare an allocation per entry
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
    Composer composer(breaks);
    composer.Title(day, day.HasEntries());
    composer.MonthPart(day);
    if (!day.reminders.IsEmpty())
        composer.RemindersHeading();
    for (const std::string_view line : day.reminders)
        composer.Reminder(line);
    composer.End();
    return std::move(composer.Text());
}

struct DayTextStream::Parts : Composer {
    using Composer::Composer;
};

DayTextStream::DayTextStream(const Day& day, LineBreaks breaks, Writer write)
    : parts_(std::make_unique<Parts>(breaks, std::move(write))) {
    if (day.HasEntries()) {
        Begin(day, true);
    } else {
        // The title heads only a day with entries: it waits for the first reminder. The day is
        // kept (a copy: it holds no lines) so that the caller's may go.
        withoutEntries_ = day;
    }
}

DayTextStream::~DayTextStream() = default;

void DayTextStream::Begin(const Day& day, bool hasEntries) {
    parts_->Title(day, hasEntries);
    parts_->MonthPart(day);
    begun_ = true;
}

void DayTextStream::AddReminder(std::string_view line) {
    BeginReminder();
    parts_->Reminder(line);
}

void DayTextStream::AddDecodedReminder(std::string_view text, bool continuation) {
    BeginReminder();
    parts_->ReminderText(text, continuation);
}

void DayTextStream::BeginReminder() {
    if (!begun_)
        Begin(withoutEntries_, true);
    if (!anyReminder_)
        parts_->RemindersHeading();
    anyReminder_ = true;
}

void DayTextStream::Finish() {
    if (!begun_)
        Begin(withoutEntries_, false);
    parts_->End();
    parts_->WriteOut();
}

} // namespace qv
