#include "dayview/DayTextComposer.h"

#include "store/CQuorvaneDoc.h"
#include "store/RecordLine.h"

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

class Composer {
public:
    Composer(CQuorvaneDoc& doc, LineBreaks breaks)
        : doc_(doc), breaks_(breaks), nl_(breaks == LineBreaks::Display ? "\r\n" : "\n") {}

    std::string Compose() {
        doc_.Birthdays().SortByYear();
        doc_.Events().SortByYear();
        const bool anyEntries = !doc_.OnlyOn().IsEmpty() || !doc_.Birthdays().IsEmpty() ||
                                !doc_.Events().IsEmpty() || !doc_.Reminders().IsEmpty();
        if (anyEntries)
            Add(doc_.DayTitle(), nl_);
        else if (breaks_ == LineBreaks::Display)
            text_ += kNoEntriesText;

        ForEachLine(doc_.OnlyOn(), [&](std::string_view line) {
            if (record::IsContinuation(line))
                Add("\t", record::Text(line), nl_);
            else
                Add(nl_, "\t", record::Text(line), nl_);
        });

        if (!doc_.Birthdays().IsEmpty())
            Add(nl_, nl_, "Happy Birthday To...", nl_);
        const long currentYear = doc_.CurrentDate().year;
        ForEachLine(doc_.Birthdays(), [&](std::string_view line) {
            if (record::IsContinuation(line)) {
                Add(nl_, "\t\t", record::Text(line));
                return;
            }
            const std::string_view year = record::YearField(line);
            const std::string age = std::to_string(currentYear - ParseLeadingNumber(year));
            Add(nl_, nl_, "In ", year, ":\t[", age, "]  ", record::Text(line));
        });
        if (!doc_.Birthdays().IsEmpty())
            Add(nl_);

        if (!doc_.Events().IsEmpty())
            Add(nl_, nl_, "On This Day...", nl_);
        ForEachLine(doc_.Events(), [&](std::string_view line) {
            const bool noYear = line.size() > 5 && line[5] == ' ';
            const bool continuation = record::IsContinuation(line);
            if (noYear && continuation)
                Add(nl_, record::Text(line));
            else if (noYear)
                Add(nl_, nl_, record::Text(line));
            else if (continuation)
                Add(nl_, "\t\t", record::Text(line));
            else
                Add(nl_, nl_, "In ", record::YearField(line), ":\t", record::Text(line));
        });
        Add(nl_);

        if (!doc_.Reminders().IsEmpty())
            Add(nl_, nl_, "And Remember...", nl_, nl_);
        ForEachLine(doc_.Reminders(), [&](std::string_view line) {
            if (record::IsContinuation(line))
                Add(record::Text(line), nl_);
            else
                Add(nl_, record::Text(line), nl_);
        });
        Add(nl_);
        return std::move(text_);
    }

private:
    template <typename... Parts> void Add(const Parts&... parts) {
        (text_.append(std::string_view(parts)), ...);
    }

    // Walks the list with its cursor, exactly as many lines as it holds, and rewinds it.
    template <typename Visit> static void ForEachLine(CLineList& list, Visit visit) {
        list.Rewind();
        for (std::size_t i = 0; i < list.Count(); ++i) {
            visit(std::string_view(list.CurrentText()));
            list.Advance();
        }
        list.Rewind();
    }

    CQuorvaneDoc& doc_;
    LineBreaks breaks_;
    std::string_view nl_;
    std::string text_;
};

} // namespace

std::string ComposeDayText(CQuorvaneDoc& doc, LineBreaks breaks) {
    return Composer(doc, breaks).Compose();
}

} // namespace qv
