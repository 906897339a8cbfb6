#pragma once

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

// The age reached in `year` by the person of a birthday's first line, read from its year field
// the way the day text shows it (a field without digits counts as year 0).
long BirthdayAge(std::string_view birthdayLine, long year);
// Whether a birthday has a year to count an age from: its year field is neither "0000" nor
// blanks, the two ways a birthday is stored without its year.
bool HasBirthYear(std::string_view birthdayLine);

inline constexpr const char* kNoEntriesText = "No Date Information Saved for Today.";

} // namespace qv
