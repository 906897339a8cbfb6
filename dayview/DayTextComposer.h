#pragma once

#include <string>

namespace qv {

class CQuorvaneDoc;

enum class LineBreaks {
    Display, // CR LF, and a notice for a day without entries
    Export,  // LF, and nothing at all for a day without entries
};

// Lays out the loaded day: the title, the events with a weekday rule, the birthdays with the
// age reached, the events of earlier years and the due reminders. Sorts the birthday and event
// lists by year and leaves all four lists rewound.
std::string ComposeDayText(CQuorvaneDoc& doc, LineBreaks breaks);

inline constexpr const char* kNoEntriesText = "No Date Information Saved for Today.";

} // namespace qv
