#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace qv {

struct Day;

enum class LineBreaks {
    Display, // CR LF, and a notice for a day without entries
    Export,  // LF, and nothing at all for a day without entries
};

// Lays out a day: the title, the events with a weekday rule, the birthdays with the age reached
// in the day's year, the events of earlier years and the due reminders, each list in the order
// the day holds it.
std::string ComposeDayText(const Day& day, LineBreaks breaks);

// Composes the same text as ComposeDayText piece by piece, for a reader that writes it out as
// it goes and so never holds all of a day's reminders: start with the day's birthdays and
// events (its reminders are not read), add each due reminder line in file order, then finish.
// Text() holds what was composed and not yet taken; the caller writes it out and clears it.
class DayTextStream {
public:
    DayTextStream(const Day& day, LineBreaks breaks);
    ~DayTextStream();
    DayTextStream(const DayTextStream&) = delete;
    DayTextStream& operator=(const DayTextStream&) = delete;

    void AddReminder(std::string_view line);
    void Finish();
    std::string& Text();

private:
    struct Parts;
    void Begin();

    const Day& day_;
    std::unique_ptr<Parts> parts_;
    bool begun_ = false;       // the title and the month part are composed
    bool anyReminder_ = false; // the reminders' heading is composed
};

// The age reached in `year` by the person of a birthday's first line, read from its year field
// the way the day text shows it (a field without digits counts as year 0).
long BirthdayAge(std::string_view birthdayLine, long year);
// Whether a birthday has a year to count an age from: its year field is neither "0000" nor
// blanks, the two ways a birthday is stored without its year.
bool HasBirthYear(std::string_view birthdayLine);

inline constexpr const char* kNoEntriesText = "No Date Information Saved for Today.";

} // namespace qv
