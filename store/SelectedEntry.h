#pragma once

#include "store/EntryKind.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct Day;

// An entry of the loaded day named by a selection key.
struct SelectedEntry {
    enum class List { Birthdays, Events, Reminders, OnlyOn };
    List list = List::Birthdays;
    std::size_t index = 0;          // of the matching line in that list
    std::vector<std::string> lines; // the matching line, then the continuation lines after it
    EntryKind kind = EntryKind::Birthday;
    bool accepted = false; // false for a continuation line or a first line of another form

    // The whole stored line the key matched, head included.
    const std::string& FirstLine() const { return lines.front(); }
};

// Looks the key (the text part of a line) up in the day's birthday, event, reminder and only-on
// lists, in that order, and stops at the first list that holds a line with that text.
std::optional<SelectedEntry> FindSelectedEntry(const Day& day, std::string_view key);

} // namespace qv
