#pragma once

#include <string>
#include <string_view>

namespace qv {

// Turns the text selected in the day view into the text part of a stored first line: only the
// selection's first line counts, leading white space goes, and the display's prefixes end at
// "]  " (birthdays) or else at the first tab (events). Reminder lines are taken whole.
std::string SelectionKey(std::string_view selectedText);

} // namespace qv
