#include "editor/DeleteQuestion.h"

#include "store/DateWording.h"
#include "store/EntryKind.h"
#include "store/EntryWriter.h"
#include "store/RecordLine.h"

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

const char* KindName(std::string_view line) {
    const std::optional<EntryKind> kind = KindOfLetter(line.empty() ? '\0' : line[0]);
    if (!kind)
        return "entry";
    switch (*kind) {
    case EntryKind::Birthday:
        return "birthday";
    case EntryKind::SpecialEvent:
        return "special event";
    case EntryKind::Reminder:
        break;
    }
    return "reminder";
}

} // namespace

std::string DeleteQuestion(std::string_view firstLine) {
    std::string question = std::string("Delete the ") + KindName(firstLine);
    const std::string_view text = record::Text(firstLine);
    if (!text.empty())
        question += " \"" + ShortText(text) + "\"";
    // A reminder of any month (month 00) has no date to name.
    const int month = record::Month(firstLine);
    if (month >= 1 && month <= 12)
        question += " of " + MonthAndDay(month, record::Day(firstLine));
    return question + "?";
}

} // namespace qv
