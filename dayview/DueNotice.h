#pragma once

#include <optional>
#include <string>

namespace qv {

struct LoadedRange;

// What the login notification says: today's birthdays (with ages), special events and
// reminders, then the birthdays of the days ahead.
struct DueNotice {
    std::string title;
    std::string body; // plain UTF-8 text, one item a line
};

// The notice for a range that begins today and holds the days ahead after it. Nothing when
// nothing is due today and no birthday lies ahead.
std::optional<DueNotice> ComposeDueNotice(const LoadedRange& range);

} // namespace qv
