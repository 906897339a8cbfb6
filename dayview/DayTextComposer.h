#pragma once

#include <string>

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

inline constexpr const char* kNoEntriesText = "No Date Information Saved for Today.";

} // namespace qv
