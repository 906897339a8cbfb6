#include "editor/DeleteQuestion.h"

#include "store/DateWording.h"
#include "store/EntryKind.h"
#include "store/EntryWriter.h"
#include "store/RecordLine.h"
#include "text/Translation.h"

namespace qv {

namespace {

// Enough of the text to recognise the entry; a long text is cut on a character boundary.
std::string ShortText(std::string_view text) {
    constexpr std::size_t kMostBytes = 60;
    if (text.size() <= kMostBytes)
        return std::string(text);
    std::size_t cut = kMostBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // not inside a UTF-8 sequence
    return std::string(text.substr(0, cut)) + "...";
}

// The question for one kind of entry, whole for each language: with the entry's text ({1}) and
// its day ({2}, MM/DD), without either, or without both.
struct QuestionForms {
    const char* textAndDay;
    const char* text;
    const char* day;
    const char* bare;
};

// Translators: {1} is the entry's first line (cut when long), {2} its day as MM/DD.
constexpr QuestionForms kEntryQuestion = {
    QV_MESSAGE("Delete the entry \"{1}\" of {2}?"), QV_MESSAGE("Delete the entry \"{1}\"?"),
    QV_MESSAGE("Delete the entry of {2}?"), QV_MESSAGE("Delete the entry?")};
constexpr QuestionForms kBirthdayQuestion = {
    QV_MESSAGE("Delete the birthday \"{1}\" of {2}?"), QV_MESSAGE("Delete the birthday \"{1}\"?"),
    QV_MESSAGE("Delete the birthday of {2}?"), QV_MESSAGE("Delete the birthday?")};
constexpr QuestionForms kEventQuestion = {QV_MESSAGE("Delete the special event \"{1}\" of {2}?"),
                                          QV_MESSAGE("Delete the special event \"{1}\"?"),
                                          QV_MESSAGE("Delete the special event of {2}?"),
                                          QV_MESSAGE("Delete the special event?")};
constexpr QuestionForms kReminderQuestion = {
    QV_MESSAGE("Delete the reminder \"{1}\" of {2}?"), QV_MESSAGE("Delete the reminder \"{1}\"?"),
    QV_MESSAGE("Delete the reminder of {2}?"), QV_MESSAGE("Delete the reminder?")};

const QuestionForms& FormsFor(std::string_view line) {
    const std::optional<EntryKind> kind = KindOfLetter(line.empty() ? '\0' : line[0]);
    if (!kind)
        return kEntryQuestion;
    switch (*kind) {
    case EntryKind::Birthday:
        return kBirthdayQuestion;
    case EntryKind::SpecialEvent:
        return kEventQuestion;
    case EntryKind::Reminder:
        break;
    }
    return kReminderQuestion;
}

} // namespace

std::string DeleteQuestion(std::string_view firstLine) {
    const QuestionForms& forms = FormsFor(firstLine);
    const std::string_view text = record::Text(firstLine);
    // A reminder of any month (month 00) has no date to name.
    const int month = record::Month(firstLine);
    const bool hasDay = month >= 1 && month <= 12;
    const char* form = !text.empty() ? (hasDay ? forms.textAndDay : forms.text)
                                     : (hasDay ? forms.day : forms.bare);
    return FormatMessage(Tr(form),
                         {text.empty() ? std::string() : ShortText(text),
                          hasDay ? MonthAndDay(month, record::Day(firstLine)) : std::string()});
}

} // namespace qv
