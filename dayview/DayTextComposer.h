#pragma once

#include "store/Day.h"
#include "text/Translation.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qv {

enum class LineBreaks {
    Display, // CR LF, and a notice for a day without entries
    Export,  // LF, and nothing at all for a day without entries
};

// Lays out a day: the title, the events with a weekday rule, the birthdays with the age reached
// in the day's year, the events of earlier years and the due reminders, each list in the order
// the day holds it.
std::string ComposeDayText(const Day& day, LineBreaks breaks);

// Composes the same text as ComposeDayText and hands it to a writer piece by piece as it grows,
// for a reader that writes the day out as it goes and so never holds its whole text nor all of
// its reminders: start with the day's birthdays and events (its reminders are not read), add
// each due reminder line in file order, then finish, which writes out the rest.
class DayTextStream {
public:
    using Writer = std::function<void(std::string_view)>;

    DayTextStream(const Day& day, LineBreaks breaks, Writer write);
    ~DayTextStream();
    DayTextStream(const DayTextStream&) = delete;
    DayTextStream& operator=(const DayTextStream&) = delete;

    void AddReminder(std::string_view line);
    // The same for a reminder line whose text is already decoded to UTF-8.
    void AddDecodedReminder(std::string_view text, bool continuation);
    void Finish();

private:
    struct Parts;
    // The title (for a day with entries) and the month file's part.
    void Begin(const Day& day, bool hasEntries);
    void BeginReminder(); // what comes before any reminder: the title, the heading

    std::unique_ptr<Parts> parts_;
    Day withoutEntries_;       // the day, while it has shown no entry yet
    bool begun_ = false;       // the title and the month part are composed
    bool anyReminder_ = false; // the reminders' heading is composed
};

// The age reached in `year` by the person of a birthday's first line, read from its year field
// the way the day text shows it (a field without digits counts as year 0).
long BirthdayAge(std::string_view birthdayLine, long year);
// Whether a birthday has a year to count an age from: its year field is neither "0000" nor
// blanks, the two ways a birthday is stored without its year.
bool HasBirthYear(std::string_view birthdayLine);

// The catalog's key of the notice of a day without entries; Tr() gives it where shown.
inline constexpr const char* kNoEntriesText = QV_MESSAGE("No Date Information Saved for Today.");

} // namespace qv
